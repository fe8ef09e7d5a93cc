#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace zamo {

// The figures of one Ethiopian fiscal year (Hamle to Sene): sales income, sales, expenses,
// income less expenses, the VAT inside the sales when the shop is registered, the server's
// note, and the months so far; the TIN and VAT details, and the year as PDF or Excel.
class TaxReportPage : public QWidget {
    Q_OBJECT
public:
    using DetailsAsker = std::function<QCoro::Task<std::optional<QJsonObject>>(
        QWidget* context, QString tin, bool vatRegistered)>;

    explicit TaxReportPage(QWidget* parent = nullptr);
    void setDetailsAsker(DetailsAsker asker) { askDetails_ = std::move(asker); }

    const std::optional<QJsonObject>& report() const { return report_; }
    std::optional<int> fiscalYear() const { return fiscalYear_; }
    QString exportRunning() const { return exporting_; }

    QCoro::Task<> loadTaxReport();
    QCoro::Task<> pickYear(int year);
    QCoro::Task<> saveTaxDetails();
    QCoro::Task<> exportTaxReport(QString kind);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    QWidget* buildContent(const QJsonObject& report);

    DetailsAsker askDetails_;
    std::optional<QJsonObject> report_;
    std::optional<int> fiscalYear_;
    QString exporting_;
    int loadNumber_ = 0;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};

}  // namespace zamo
