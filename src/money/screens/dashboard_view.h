#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace zamo {

class HomeContext;
class IncomeChart;

// The owner's Home tab: today's figures, the quick actions, what needs the owner, the set-up
// list, this month's money, the income of 7 or 30 days as bars, this month and the busiest
// hour, and folded under "More details" money by type, top staff, best sellers and who works
// today. Every figure is the server's (GET /dashboard); F5, Refresh and the shell's reload
// request load it again.
class DashboardView : public QWidget {
    Q_OBJECT
public:
    explicit DashboardView(HomeContext& home, QWidget* parent = nullptr);
    ~DashboardView() override;

    // The hour the greeting is for; the device's clock unless a test sets one.
    using HourSource = std::function<int()>;
    static void setHourSource(HourSource source);

    // Loads the chosen period; a reply of an earlier load that comes later is dropped.
    QCoro::Task<> loadDashboard();
    void setDays(int days);
    // Shows a reply as a successful load does: its figures, no error, no picked day.
    void applyReply(const QJsonObject& reply);

    int days() const { return days_; }
    const std::optional<QJsonObject>& data() const { return data_; }
    const std::optional<QString>& loadError() const { return error_; }
    std::optional<int> selectedDay() const { return selected_; }
    bool detailsOpen() const { return detailsOpen_; }
    // Folds or unfolds "More details" as its tile does; what it holds is built when first
    // unfolded.
    void setDetailsOpen(bool open);
    bool isLoading() const { return running_ > 0; }

Q_SIGNALS:
    void loadEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    QWidget* buildPage();
    QWidget* buildIncomeCard();
    QWidget* buildMoreDetails();

    HomeContext& home_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int days_ = 7;
    std::optional<QJsonObject> data_;
    std::optional<QString> error_;
    std::optional<int> selected_;
    bool detailsOpen_ = false;
    int loads_ = 0;    // loads started; the latest one's reply is the one applied
    int running_ = 0;  // loads under way
    QWidget* spinner_ = nullptr;
    QWidget* listHost_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* detailsHost_ = nullptr;     // in the page shown
    QWidget* detailsContent_ = nullptr;  // built on the first unfold
};

}  // namespace zamo
