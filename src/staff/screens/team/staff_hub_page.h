#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "staff/team/team_setup.h"

class QStackedWidget;
class QVBoxLayout;

namespace zamo {

class HomeContext;
class SegmentedControl;

// The owner's page of the three lists that set a business up: its people, its items and its
// payment accounts, one tab each under a three-way choice. The items and payments tabs are the
// items' and till's own; the hub loads the three lists together and hands them over, so a failed
// load changes none of them.
class StaffHubPage : public QWidget {
    Q_OBJECT
public:
    // tab: "staff", "services" or "payments"; reloadHome reloads the shell's shop data.
    StaffHubPage(HomeContext& home, const QString& tab, std::function<void()> reloadHome,
                 QWidget* parent = nullptr);

    QString currentTab() const { return tab_; }
    void chooseTab(const QString& tab);
    const QList<Employee>& staff() const { return setup_.staff; }
    const TeamSetup& setup() const { return setup_; }

    // GET /employees, /services and /accounts in order; only when all three answered are the
    // lists replaced together.
    QCoro::Task<> loadTeamSetup();
    // The editor for the person (none: a new one); when it saved, the lists and then the
    // shell's shop data reload.
    QCoro::Task<> openStaffEditorAndReload(std::optional<Employee> person);
    // The lists as if loaded; for tests and benchmarks that have them already.
    void showTeamSetup(TeamSetup setup);

Q_SIGNALS:
    void loaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void renderStaff();
    void handOver();

    HomeContext& home_;
    QString tab_;
    std::function<void()> reloadHome_;
    TeamSetup setup_;
    bool itemsStale_ = false;
    bool accountsStale_ = false;
    SegmentedControl* tabs_;
    QStackedWidget* stack_;
    QVBoxLayout* staffColumn_ = nullptr;
    QWidget* staffContent_ = nullptr;
    std::function<void(QList<QJsonObject>)> showItems_;
    std::function<void(QList<QJsonObject>)> showAccounts_;
};

}  // namespace zamo
