/*
 * Builds four tab pages over a bar of buttons and keeps one index, tab_, to decide which is shown.
 * A click travels as the button's id to selectTab(), which stores it, and render() then sets the
 * page, the checked button and the icon colours together. The tabs receive a ShellHost, through
 * which their calls can ask whether the shell is on top, show a message or go to the welcome page.
 */
#include "staff/screens/app/staff_app_shell.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/shell/navigator.h"
#include "core/shell/welcome_page.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "staff/app/staff_app_call.h"
#include "staff/screens/app/staff_me_tab.h"
#include "staff/screens/app/staff_money_tab.h"
#include "staff/screens/app/staff_schedule_tab.h"
#include "staff/screens/app/staff_today_tab.h"

namespace zamo {

namespace {

// The shell as its tabs' calls see it.
class ShellHost : public StaffAppHost {
public:
    explicit ShellHost(StaffAppShell* shell) : StaffAppHost(shell), shell_(shell) {}
    // Lets a call that finishes late find out whether its result still has a screen to go to;
    // false once the shell is destroyed.
    bool isShown() const override {
        if (!shell_) return false;
        Navigator* nav = Navigator::of(shell_);
        // Shown while it is the page on top of its window's stack (or on its own in a test).
        return nav ? nav->current() == shell_ : true;
    }
    void showMessage(const QString& text) override {
        if (shell_) showErrorSnack(shell_, text);
    }
    void openWelcome() override {
        if (!shell_) return;
        if (Navigator* nav = Navigator::of(shell_)) nav->replaceAll(new WelcomePage);
    }

private:
    // Becomes null when the shell is destroyed; the methods above test it first, so a late call on
    // the host does nothing.
    QPointer<StaffAppShell> shell_;
};

}  // namespace

StaffAppShell::StaffAppShell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("staffAppShell"));
    setAutoFillBackground(true);
    // The host has to exist before the tabs, which take it in their constructors, where StaffMeTab
    // already starts loading.
    host_ = new ShellHost(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    stack_ = new QStackedWidget;
    // All four at once: their first loads start together.
    stack_->addWidget(new StaffTodayTab(host_));
    stack_->addWidget(new StaffMoneyTab(host_));
    stack_->addWidget(new StaffScheduleTab(host_));
    stack_->addWidget(new StaffMeTab(host_));
    column->addWidget(stack_, 1);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("staffAppBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 6);
    auto* group = new QButtonGroup(this);
    // The order must match the pages added to the stack above, since a row's position is both the
    // button's id and the page's index: "My money" is row 1, as is StaffMoneyTab.
    const struct {
        const char* name;
        QString label;
        const char* icon;
    } destinations[] = {
        {"staffTabToday", zamo::tr("Today"), "today"},
        {"staffTabMoney", zamo::tr("My money"), "wallet"},
        {"staffTabSchedule", zamo::tr("Schedule"), "calendar_month"},
        {"staffTabMe", zamo::tr("Me"), "person"},
    };
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(destinations[i].label);
        button->setObjectName(QLatin1String(destinations[i].name));
        button->setAccessibleName(destinations[i].label);
        button->setProperty("kind", "text");
        button->setCheckable(true);
        button->setMinimumHeight(48);
        button->setCursor(Qt::PointingHandCursor);
        // render() reads the name back from this property to make the icon again in its new
        // colour.
        button->setProperty("iconName", QLatin1String(destinations[i].icon));
        group->addButton(button, i);
        row->addWidget(button, 1);
        destinations_ << button;
    }
    connect(group, &QButtonGroup::idClicked, this, &StaffAppShell::selectTab);
    column->addWidget(bar);
    render();
}

StaffAppShell::~StaffAppShell() = default;

void StaffAppShell::selectTab(int index) {
    // With four pages, -1 and 4 are ignored and the current tab stays.
    if (index < 0 || index >= stack_->count()) return;
    tab_ = index;
    render();
}

// Null for an index outside the stack, as QStackedWidget::widget returns.
QWidget* StaffAppShell::tabAt(int index) const {
    return stack_->widget(index);
}

void StaffAppShell::render() {
    stack_->setCurrentIndex(tab_);
    for (int i = 0; i < destinations_.size(); ++i) {
        QAbstractButton* b = destinations_[i];
        b->setChecked(i == tab_);
        const QColor colour = i == tab_ ? accentColor() : mutedTextColor();
        b->setIcon(icon(b->property("iconName").toString(), colour, 22));
    }
}

}  // namespace zamo
