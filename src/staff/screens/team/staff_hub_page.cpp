/*
 * Puts staff, items and payment accounts under three tabs fed by one load. loadTeamSetup fetches a
 * TeamSetup, and showTeamSetup stores it, redraws the staff rows and marks the other two lists
 * stale; handOver passes a stale list to its tab once that tab is the current one. The items and
 * payments widgets come from hooks in screens(), which get a callback to the same load for use
 * after their own writes. A press on a row or on "Add staff" opens the editor, and a save there
 * runs the load again.
 */
#include "staff/screens/team/staff_hub_page.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/person_avatar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "staff/screens/team/staff_editor_page.h"

namespace zamo {

namespace {

// The order is a contract: the segments of tabs_ and the pages of stack_ follow it, and chooseTab
// uses a key's index for both. "services" is index 1 in all three places, so a new tab must be
// added at the same position in each.
const QStringList& tabKeys() {
    static const QStringList keys{QStringLiteral("staff"), QStringLiteral("services"),
                                  QStringLiteral("payments")};
    return keys;
}

// One person: the face, the name over the role line, a chevron; a press opens the editor.
class StaffRow : public QAbstractButton {
public:
    explicit StaffRow(const Employee& person, QWidget* parent = nullptr)
        : QAbstractButton(parent),
          name_(textOf(person, QStringLiteral("name"))),
          subtitle_(staffRowSubtitle(person)),
          active_(flagOf(person, QStringLiteral("active"), false)) {
        setObjectName(QStringLiteral("staffRow%1").arg(intOf(person, QStringLiteral("id"))));
        setAccessibleName(zamo::joinList({name_, subtitle_}));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        avatar_ = new PersonAvatar(person, 20, this);
        // The avatar is a child widget lying over the button; without this a press on the face
        // would go to the avatar and not to the row.
        avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Someone who is not active gets a faded face here and a muted name in paintEvent.
        if (!active_) {
            auto* dim = new QGraphicsOpacityEffect(avatar_);
            dim->setOpacity(0.4);
            avatar_->setGraphicsEffect(dim);
        }
    }
    QSize sizeHint() const override { return {320, 60}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Centres the 40 pixel face by height: a row 60 high puts it at y = 10.
        avatar_->setGeometry(12, (height() - 40) / 2, 40, 40);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (hasFocus()) {
            p.setPen(QPen(accentColor(), 1, Qt::DotLine));
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        }
        // The left inset of 64 is the avatar's 12 + 40 and a gap of 12. The right inset of 40 is
        // the chevron's 20, its margin of 12 and a gap of 8. Text longer than what remains is
        // elided.
        const QRect text = rect().adjusted(64, 8, -40, -8);
        QFont nameFont = font();
        nameFont.setPixelSize(15);
        nameFont.setWeight(QFont::DemiBold);
        p.setFont(nameFont);
        p.setPen(active_ ? textColor() : mutedTextColor());
        const int nameHeight = QFontMetrics(nameFont).height();
        p.drawText(QRect(text.left(), text.top(), text.width(), nameHeight),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(nameFont).elidedText(name_, Qt::ElideRight, text.width()));
        QFont sub = font();
        sub.setPixelSize(13);
        p.setFont(sub);
        p.setPen(mutedTextColor());
        p.drawText(QRect(text.left(), text.top() + nameHeight + 2, text.width(),
                         QFontMetrics(sub).height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(sub).elidedText(subtitle_, Qt::ElideRight, text.width()));
        paintIcon(p, QRectF(width() - 32, (height() - 20) / 2.0, 20, 20),
                  QStringLiteral("chevron_right"), mutedTextColor());
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Return and Enter open the person like a click; other keys keep the button's usual
        // handling.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    QString name_;
    QString subtitle_;
    bool active_;
    PersonAvatar* avatar_;
};

}  // namespace

// An unknown tab key falls back to "staff". The tabs, the stack and the two show functions must
// all be in place before chooseTab runs at the end, because it uses them.
StaffHubPage::StaffHubPage(HomeContext& home, const QString& tab, std::function<void()> reloadHome,
                           QWidget* parent)
    : QWidget(parent),
      home_(home),
      tab_(tabKeys().contains(tab) ? tab : QStringLiteral("staff")),
      reloadHome_(std::move(reloadHome)) {
    setObjectName(QStringLiteral("staffHub"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tabs_ = new SegmentedControl(
        QStringLiteral("staffHubTabs"),
        {{QStringLiteral("staffHubTabStaff"), zamo::tr("Staff"), QStringLiteral("groups")},
         {QStringLiteral("staffHubTabServices"), itemsWord(), QStringLiteral("sell")},
         {QStringLiteral("staffHubTabPayments"), zamo::tr("Payments"), QStringLiteral("wallet")}});
    auto* tabsRow = new QHBoxLayout;
    tabsRow->setContentsMargins(16, 12, 16, 4);
    tabsRow->addWidget(tabs_);
    layout->addLayout(tabsRow);

    stack_ = new QStackedWidget;
    auto* staffTab = new QWidget;
    staffTab->setObjectName(QStringLiteral("staffTab"));
    auto* staffLayout = new QVBoxLayout(staffTab);
    staffLayout->setContentsMargins(0, 0, 0, 0);
    staffLayout->setSpacing(0);
    auto* list = new QWidget;
    staffColumn_ = scrollingColumn(list, 760, QMargins(16, 12, 16, 24));
    staffLayout->addWidget(list, 1);
    // The button's bar lies outside the scrolling column, so "Add staff" stays in view however
    // long the list is.
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 16, 12);
    bar->addStretch();
    auto* add = styledButton(QStringLiteral("staffAdd"), zamo::tr("Add staff"), "primary");
    add->setIcon(icon(QStringLiteral("add"), Qt::white, 20));
    connect(add, &QPushButton::clicked, this, [this] { openStaffEditorAndReload(std::nullopt); });
    bar->addWidget(add);
    staffLayout->addLayout(bar);
    stack_->addWidget(staffTab);

    // Plain lambdas that call the hub's load: the tabs' own reloads after their writes.
    Screens::TeamLoad teamLoad = [this] { return loadTeamSetup(); };
    // Without a hook an empty widget and no show function take the tab's place. The stack still
    // gets its page, so the payments page stays at index 2, and handOver tests the function before
    // calling it.
    Screens::HubTab items = screens().hubItemsTab ? screens().hubItemsTab(home_, teamLoad)
                                                  : Screens::HubTab{new QWidget, {}};
    Screens::HubTab accounts = screens().hubAccountsTab ? screens().hubAccountsTab(teamLoad)
                                                        : Screens::HubTab{new QWidget, {}};
    showItems_ = std::move(items.show);
    showAccounts_ = std::move(accounts.show);
    stack_->addWidget(items.widget);
    stack_->addWidget(accounts.widget);
    layout->addWidget(stack_, 1);

    // An index outside the list gives a key that chooseTab does not know and ignores.
    connect(tabs_, &SegmentedControl::chosenChanged, this,
            [this](int index) { chooseTab(tabKeys().value(index)); });
    // Both stale flags are still false here, so this only selects the page. renderStaff then draws
    // the empty column, and the load fills it when its answer comes.
    chooseTab(tab_);
    renderStaff();
    loadTeamSetup();
}

// The one way to change tabs, from code or by a click: it keeps tab_, the segments and the stack
// in step. The test before setChosen avoids setting again what a click has just chosen.
void StaffHubPage::chooseTab(const QString& tab) {
    const int index = int(tabKeys().indexOf(tab));
    if (index < 0) return;
    tab_ = tab;
    if (tabs_->chosen() != index) tabs_->setChosen(index);
    stack_->setCurrentIndex(index);
    handOver();
}

// A tab gets its list when it is on screen: two thousand items are not built behind the staff.
void StaffHubPage::handOver() {
    // The flag is cleared at the handover, so going back and forth between tabs does not rebuild a
    // list. After a load seen on the staff tab both flags are set; opening "services" clears the
    // first, and the accounts wait until "payments" is opened.
    if (itemsStale_ && tab_ == u"services") {
        itemsStale_ = false;
        if (showItems_) showItems_(setup_.items);
    }
    if (accountsStale_ && tab_ == u"payments") {
        accountsStale_ = false;
        if (showAccounts_) showAccounts_(setup_.accounts);
    }
}

// F5 gets here when the focused child leaves the key unhandled.
void StaffHubPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        loadTeamSetup();
        return;
    }
    QWidget::keyPressEvent(event);
}

// setup_ is replaced first, since handOver and renderStaff both read from it. If the items or
// payments tab is on screen, handOver gives it the new list at once.
void StaffHubPage::showTeamSetup(TeamSetup setup) {
    setup_ = std::move(setup);
    itemsStale_ = accountsStale_ = true;
    handOver();
    renderStaff();
}

// setup_ is touched only after the whole fetch has succeeded, so an error leaves the old lists on
// screen. loaded() is emitted in both cases and does not mean success.
QCoro::Task<> StaffHubPage::loadTeamSetup() {
    QPointer self(this);
    try {
        TeamSetup setup = co_await fetchTeamSetup();
        if (!self) co_return;
        showTeamSetup(std::move(setup));
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    Q_EMIT loaded();
}

QCoro::Task<> StaffHubPage::openStaffEditorAndReload(std::optional<Employee> person) {
    QPointer self(this);
    const bool saved = co_await openStaffEditor(this, std::move(person));
    if (!self || !saved) co_return;
    // loadTeamSetup shows its own errors and does not throw them on, so the shell's data is
    // reloaded even when this load failed: the person was saved all the same.
    co_await loadTeamSetup();
    if (!self) co_return;
    if (reloadHome_) reloadHome_();
}

void StaffHubPage::renderStaff() {
    auto* fresh = new QWidget;
    auto* column = new QVBoxLayout(fresh);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // With no staff there is no card at all, rather than an empty one.
    if (!setup_.staff.isEmpty()) {
        auto* rows = new QWidget;
        auto* rowLayout = new QVBoxLayout(rows);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(0);
        for (const Employee& person : setup_.staff) {
            auto* row = new StaffRow(person);
            // The lambda holds its own copy of the person, so it does not depend on setup_, which
            // the next load replaces.
            connect(row, &QAbstractButton::clicked, this,
                    [this, person] { openStaffEditorAndReload(person); });
            rowLayout->addWidget(row);
        }
        auto* card = new AppCard(rows);
        card->setObjectName(QStringLiteral("staffCard"));
        card->setPadding(4);
        column->addWidget(card);
    }
    // Takes up the spare height, so a short list stays at the top.
    column->addStretch();
    replaceColumnContent(staffColumn_, staffContent_, fresh);
}

}  // namespace zamo
