/*
 * Lays out one NavButton per tab, in a row at the bottom or a column at the left, and reports
 * clicks by position. A click only emits tabChosen; the highlight is settled when the owner
 * answers with setSelected. Buttons are kept while the sequence of tabs stays the same and made
 * anew when it or the extended mode changes, so pointers taken from buttons() don't outlive a
 * rebuild.
 */
#include "core/shell/home/home_nav_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/theme/theme_controller.h"

namespace zamo {

HomeNavBar::HomeNavBar(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setObjectName(kind == Kind::Bottom ? QStringLiteral("bottomBar") : QStringLiteral("rail"));
    QBoxLayout* box = kind == Kind::Bottom ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                           : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    box->setContentsMargins(kind == Kind::Bottom ? QMargins(4, 0, 4, 4) : QMargins(0, 12, 0, 12));
    box->setSpacing(kind == Kind::Bottom ? 0 : 4);
}

void HomeNavBar::setItems(const QList<NavItem>& items) {
    // Only the tabs and their order decide: a badge going from 2 to 3 or a new label still reuses
    // the buttons.
    const bool same = items.size() == items_.size() &&
                      std::equal(items.begin(), items.end(), items_.begin(),
                                 [](const NavItem& a, const NavItem& b) { return a.tab == b.tab; });
    items_ = items;
    if (!same) {
        rebuild();
        return;
    }
    for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setItem(items_[i]);
}

void HomeNavBar::setSelected(int index) {
    // Kept so that rebuild() can mark the new buttons; an index outside the row leaves none
    // checked.
    selected_ = index;
    for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setChecked(i == index);
}

void HomeNavBar::setExtended(bool extended) {
    if (extended == extended_) return;
    extended_ = extended;
    rebuild();
}

void HomeNavBar::rebuild() {
    // Deferred, since a rebuild can start inside a button's own clicked signal.
    for (NavButton* b : buttons_) b->deleteLater();
    buttons_.clear();
    // takeAt hands over the layout items, which have to be deleted here; that doesn't delete the
    // buttons they hold.
    auto* box = static_cast<QBoxLayout*>(layout());
    while (QLayoutItem* item = box->takeAt(0)) delete item;
    const NavButton::Look look = kind_ == Kind::Bottom ? NavButton::Look::Bottom
                                 : extended_           ? NavButton::Look::RailBeside
                                                       : NavButton::Look::RailUnder;
    if (kind_ == Kind::Rail) setFixedWidth(extended_ ? 210 : 88);
    for (int i = 0; i < items_.size(); ++i) {
        auto* button = new NavButton(items_[i], look, this);
        button->setChecked(i == selected_);
        connect(button, &QAbstractButton::clicked, this, [this, i] { Q_EMIT tabChosen(i); });
        if (kind_ == Kind::Bottom) {
            box->addWidget(button, 1);
        } else {
            box->addWidget(button, 0, extended_ ? Qt::Alignment() : Qt::AlignHCenter);
        }
        buttons_ << button;
    }
    // The stretch takes the spare height, so the buttons stay at the top of the rail.
    if (kind_ == Kind::Rail) box->addStretch(1);
}

void HomeNavBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kind_ == Kind::Bottom ? cardColor() : pageColor());
    if (kind_ == Kind::Bottom) {
        p.setPen(lineColor());
        p.drawLine(0, 0, width(), 0);
    }
}

}  // namespace zamo
