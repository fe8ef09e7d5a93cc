#pragma once

#include <QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "money/reports/report_period.h"

class QVBoxLayout;

namespace zamo {

class HomeContext;
class TintButton;

// What the business took in during a period: income against the period before, sales, tips,
// the average sale, the profit, money by method, what is not counted yet, each person's card
// and the items sold; downloads as PDF or Excel, the summary for Telegram, and the ways to
// Profit & prices and the tax report.
class ReportsPage : public QWidget {
    Q_OBJECT
public:
    using RangePicker = std::function<QCoro::Task<std::optional<std::pair<QDate, QDate>>>(
        QWidget* context, QDate firstAllowed, QDate lastAllowed, QDate start, QDate end)>;

    // `home` opens Profit & prices and the tax report; none leaves those taps doing nothing.
    explicit ReportsPage(HomeContext* home, ReportPeriod::Clock clock = {},
                         QWidget* parent = nullptr);

    void setRangePicker(RangePicker picker) { pickRange_ = std::move(picker); }

    const ReportPeriod& period() const { return period_; }
    const std::optional<QJsonObject>& report() const { return report_; }
    bool isLoading() const { return loading_; }
    QString exportRunning() const { return exporting_; }

    QCoro::Task<> loadReport();
    QCoro::Task<> loadReportMonths();
    QCoro::Task<> pickReportPeriod(QString key);
    QCoro::Task<> pickReportMonth(QJsonObject month);
    QCoro::Task<> exportReport(QString kind);
    void copySummary();

    // Shows a reply as a load does (the benchmark builds the page through it).
    void applyReport(const QJsonObject& report);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    QWidget* buildContent();
    QWidget* periodSelector();
    QWidget* downloadCard();
    QWidget* reportBody(const QJsonObject& report);

    HomeContext* home_;
    ReportPeriod period_;
    RangePicker pickRange_;
    std::optional<QJsonObject> report_;
    bool loading_ = true;
    QString exporting_;
    int loadNumber_ = 0;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};

}  // namespace zamo
