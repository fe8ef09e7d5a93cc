#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

namespace zamo {

// One row of the credit book or of a ledger, as painted.
struct CreditRow {
    enum class Lead { Initials, Take, Payment };
    Lead lead = Lead::Initials;
    QColor leadColor;
    QString title;
    QString subtitle;
    QString amount;
    QColor titleColor;     // invalid: the strong text colour
    QColor subtitleColor;  // invalid: the muted text colour
    QColor amountColor;    // invalid: the strong text colour
    bool struck = false;   // a removed entry: title and amount struck through
    bool enabled = true;   // pressing it does something
    QJsonObject record;
};

// The rows of the book or a ledger painted by one widget, each on its card, however many
// there are; Up, Down and Enter move through them and press one as a click does.
class CreditRowList : public QWidget {
    Q_OBJECT
public:
    explicit CreditRowList(const QString& objectName, const QString& accessibleName,
                           QWidget* parent = nullptr);
    void setRows(QList<CreditRow> rows);
    const QList<CreditRow>& rows() const { return rows_; }
    QRect rowRect(int index) const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void activated(const QJsonObject& record);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void press(int index);
    QList<CreditRow> rows_;
    int current_ = -1;
};

}  // namespace zamo
