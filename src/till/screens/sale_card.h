#pragma once

#include <QFont>
#include <QJsonObject>
#include <QWidget>

#include "till/sale/sale_summary.h"

namespace zamo {

// One recorded sale as a row of a list: when, who served and what, how it was paid, the
// amount and the server's verdict, with the reasons on a third line when the server did not
// verify it. It shows, and does nothing when pressed; a list that acts on its sales (the
// owner's review) hands in its own controls, which go under the row at the card's width.
//
// The row is painted, not built of labels: Today lists every sale of a busy day, and one
// widget per sale keeps that list quick to build.
class SaleCard : public QWidget {
    Q_OBJECT
public:
    SaleCard(const QJsonObject& sale, const StaffNameLookup& nameOf, QWidget* controls = nullptr,
             QWidget* parent = nullptr);

    const SaleSummary& summary() const { return summary_; }
    bool showsReasons() const { return !summary_.reasons.isEmpty(); }
    // The height of the painted row: two lines, three with reasons.
    int rowHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SaleSummary summary_;
    QFont titleFont_, subtitleFont_, amountFont_, statusFont_, timeFont_;
    QWidget* controls_;
};

}  // namespace zamo
