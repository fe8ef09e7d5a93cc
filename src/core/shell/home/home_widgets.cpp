/*
 * Paints and lays out the shell's controls: the navigation buttons and their bar, icon and title
 * buttons, banners, alert bars and pushed pages. The buttons and banners hold values set from
 * outside and report input through Qt signals, leaving it to their owner to act. NavButton and
 * IconButton share paintBadge, so counts look alike. AlertBarHost runs its own cycle: post queues
 * a bar, and the timer or the Open button dismisses it and brings up the next. SectionPage closes
 * itself through the Navigator it sits in.
 */
#include "core/shell/home/home_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icons.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

const QColor kBadgeRed(0xD9, 0x30, 0x25);

// Sizes are in pixels because the paint code below places everything in pixels; a point size would
// vary with the screen's DPI.
QFont pixelFont(const QFont& base, int px, int weight) {
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

}  // namespace

void paintBadge(QPainter& p, const QPointF& iconTopRight, int count) {
    if (count <= 0) return;
    const QString text = count > 99 ? QStringLiteral("99+") : QString::number(count);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setWeight(QFont::Bold);
    const QFontMetricsF fm(f);
    const qreal h = 16;
    // The text gets 8 px of padding, but the badge is never narrower than it is high, so one digit
    // gives a circle: 6 px of text asks for 14 and gets 16, 20 px gives 28.
    const qreal w = std::max(h, fm.horizontalAdvance(text) + 8);
    // The badge's centre lies 2 px right of and 2 px below the icon's corner, whatever its width.
    const QRectF box(iconTopRight.x() - w / 2 + 2, iconTopRight.y() - h / 2 + 2, w, h);
    // Saved and restored so that the caller's pen, brush and font survive the badge.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBadgeRed);
    p.drawRoundedRect(box, h / 2, h / 2);
    p.setPen(Qt::white);
    p.setFont(f);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

// --- NavButton ---------------------------------------------------------------

NavButton::NavButton(const NavItem& item, Look look, QWidget* parent)
    : QAbstractButton(parent), item_(item), look_(look) {
    // Checked means selected. A checkable button toggles on each click, also when it is already
    // selected, so HomeNavBar::setSelected has to settle the state afterwards.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setItem(item);
}

void NavButton::setItem(const NavItem& item) {
    item_ = item;
    setObjectName(tabObjectName(item.tab));
    setText(item.label);
    // The painted badge is no text to a screen reader, so the count goes into the name, and
    // uncapped: "Inbox (120)" where the badge shows 99+.
    setAccessibleName(item.badge > 0
                          ? item.label + QStringLiteral(" (") + QString::number(item.badge) + u')'
                          : item.label);
    update();
}

QSize NavButton::sizeHint() const {
    switch (look_) {
        case Look::Bottom:
            return {72, 64};
        case Look::RailUnder:
            return {80, 68};
        case Look::RailBeside:
            return {194, 48};
    }
    return {72, 64};
}

void NavButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QColor ink = on ? accentColor() : mutedTextColor();
    const QColor pill = colorWithOpacity(accentColor(), isDarkTheme() ? 0.22 : 0.14);
    const QFont label = pixelFont(font(), 12, on ? 700 : 500);
    p.setFont(label);
    const QFontMetrics fm(label);
    if (look_ == Look::RailBeside) {
        const QRectF row = QRectF(rect()).adjusted(8, 4, -8, -4);
        if (on) {
            p.setPen(Qt::NoPen);
            p.setBrush(pill);
            p.drawRoundedRect(row, row.height() / 2, row.height() / 2);
        }
        const QRectF icon(row.left() + 16, row.center().y() - 12, 24, 24);
        paintIcon(p, icon, item_.icon, ink);
        paintBadge(p, icon.topRight(), item_.badge);
        p.setFont(pixelFont(font(), 14, on ? 700 : 500));
        p.setPen(on ? accentColor() : textColor());
        // In a button 210 px wide the row runs from 8 to 202, the icon from 24 to 48 and the text
        // from 62 to 194, which leaves 8 px before the pill's round end.
        const QRectF text(icon.right() + 14, row.top(), row.right() - icon.right() - 22,
                          row.height());
        p.drawText(
            text, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(p.font()).elidedText(item_.label, Qt::ElideRight, int(text.width())));
        return;
    }
    // The icon in a pill, the label under it.
    const qreal top = look_ == Look::Bottom ? 8 : 10;
    // Worked out whether or not the tab is selected, since the icon and label hang from it and
    // must not move when the pill appears.
    const QRectF pillBox(width() / 2.0 - 28, top, 56, 30);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(pill);
        p.drawRoundedRect(pillBox, 15, 15);
    }
    const QRectF icon(pillBox.center().x() - 12, pillBox.center().y() - 12, 24, 24);
    paintIcon(p, icon, item_.icon, ink);
    paintBadge(p, icon.topRight(), item_.badge);
    p.setPen(on ? accentColor() : mutedTextColor());
    // The label is cut with an ellipsis to the button's width less 2 px a side, so a long
    // translation can't run into the next tab.
    const QRectF text(2, pillBox.bottom() + 3, width() - 4, fm.height() + 2);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
               fm.elidedText(item_.label, Qt::ElideRight, int(text.width())));
}

// --- HomeNavBar --------------------------------------------------------------

HomeNavBar::HomeNavBar(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setObjectName(kind == Kind::Bottom ? QStringLiteral("bottomBar") : QStringLiteral("rail"));
    // Built with this as parent, the layout is what layout() returns in rebuild(); the cast there
    // relies on both kinds being a QBoxLayout.
    QBoxLayout* box = kind == Kind::Bottom ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                           : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    box->setContentsMargins(kind == Kind::Bottom ? QMargins(4, 0, 4, 4) : QMargins(0, 12, 0, 12));
    box->setSpacing(kind == Kind::Bottom ? 0 : 4);
}

// selected_ is a position and is not touched here: when the new list puts the selected tab
// elsewhere, a call to setSelected has to follow.
void HomeNavBar::setItems(const QList<NavItem>& items) {
    const bool same = items.size() == items_.size() &&
                      std::equal(items.begin(), items.end(), items_.begin(),
                                 [](const NavItem& a, const NavItem& b) { return a.tab == b.tab; });
    items_ = items;
    if (!same) {
        rebuild();
        return;
    }
    // The same sequence of tabs means as many buttons as items, in the same order, so the indexes
    // match.
    for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setItem(items_[i]);
}

void HomeNavBar::setSelected(int index) {
    selected_ = index;
    for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setChecked(i == index);
}

void HomeNavBar::setExtended(bool extended) {
    if (extended == extended_) return;
    extended_ = extended;
    rebuild();
}

// Makes the buttons from items_, extended_ and selected_, so these have to be set before the call.
// The old buttons live on until control returns to the event loop, as the call may come from one
// of their clicks.
void HomeNavBar::rebuild() {
    for (NavButton* b : buttons_) b->deleteLater();
    buttons_.clear();
    auto* box = static_cast<QBoxLayout*>(layout());
    while (QLayoutItem* item = box->takeAt(0)) delete item;
    const NavButton::Look look = kind_ == Kind::Bottom ? NavButton::Look::Bottom
                                 : extended_           ? NavButton::Look::RailBeside
                                                       : NavButton::Look::RailUnder;
    // 210 px has room for the 194 px RailBeside button, and 88 leaves the 80 px RailUnder one 4 px
    // a side. A bottom bar takes the width it is given.
    if (kind_ == Kind::Rail) setFixedWidth(extended_ ? 210 : 88);
    for (int i = 0; i < items_.size(); ++i) {
        auto* button = new NavButton(items_[i], look, this);
        button->setChecked(i == selected_);
        // The position is captured by value. It stays right because a change in the sequence of
        // tabs makes new buttons.
        connect(button, &QAbstractButton::clicked, this, [this, i] { Q_EMIT tabChosen(i); });
        if (kind_ == Kind::Bottom) {
            box->addWidget(button, 1);
        } else {
            // An extended button fills the rail's width, so the whole row can be clicked; a narrow
            // one keeps its own width and is centred.
            box->addWidget(button, 0, extended_ ? Qt::Alignment() : Qt::AlignHCenter);
        }
        buttons_ << button;
    }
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

// --- IconButton --------------------------------------------------------------

IconButton::IconButton(const QString& icon, const QString& tooltip, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), color_(textColor) {
    setToolTip(tooltip);
    // The button shows no text, so the tooltip doubles as its accessible name.
    setAccessibleName(tooltip);
    setAttribute(Qt::WA_Hover);  // repaint the hover circle on enter and leave
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void IconButton::setBadge(int count) {
    badge_ = count;
    update();
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(colorWithOpacity(textColor(), isDown() ? 0.12 : 0.06));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    const QRectF icon(width() / 2.0 - 11, height() / 2.0 - 11, 22, 22);
    // color_ holds a function, textColor at first, and is called at each paint, so a changed theme
    // shows with the next repaint.
    paintIcon(p, icon, icon_, color_());
    paintBadge(p, icon.topRight(), badge_);
}

// --- ShopTitleButton ---------------------------------------------------------

ShopTitleButton::ShopTitleButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("shopTitle"));
    setFocusPolicy(Qt::TabFocus);
}

void ShopTitleButton::setShop(const QString& name, const QString& glyph, bool switchable) {
    name_ = name;
    glyph_ = glyph;
    switchable_ = switchable;
    setText(name);
    setAccessibleName(name);
    // Without a switcher the button is disabled, which stops clicks and keyboard focus. It isn't
    // greyed, as paintEvent picks its colours without looking at the enabled state.
    setEnabled(switchable);
    setCursor(switchable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // sizeHint depends on the name and the arrow, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize ShopTitleButton::sizeHint() const {
    const QFontMetrics fm(pixelFont(font(), 19, 800));
    // Glyph, gap, name, room for the arrow and 4 px to spare. A 100 px name with the arrow gives
    // 160; paintEvent then has 160 - 22 - 8 - 26 = 104 px for the name and doesn't cut it.
    return {22 + 8 + fm.horizontalAdvance(name_) + (switchable_ ? 26 : 0) + 4, 40};
}

QSize ShopTitleButton::minimumSizeHint() const {
    // Lets a layout squeeze a long name, which paintEvent then ends with an ellipsis.
    return {80, 40};
}

void ShopTitleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont glyphFont = font();
    glyphFont.setPixelSize(20);
    p.setFont(glyphFont);
    p.setPen(accentColor());
    const QRectF icon(0, height() / 2.0 - 11, 22, 22);
    p.drawText(icon, Qt::AlignCenter, glyph_);
    const QFont nameFont = pixelFont(font(), 19, 800);
    p.setFont(nameFont);
    p.setPen(textColor());
    const int expand = switchable_ ? 26 : 0;
    const QRectF text(icon.right() + 8, 0, width() - icon.right() - 8 - expand, height());
    const QString shown =
        QFontMetrics(nameFont).elidedText(name_, Qt::ElideRight, int(text.width()));
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (switchable_) {
        // The arrow follows the text as drawn, not the right edge, so it stays beside a short name
        // in a wide button.
        const qreal x = text.left() + QFontMetricsF(nameFont).horizontalAdvance(shown) + 4;
        paintIcon(p, QRectF(x, height() / 2.0 - 9, 18, 18), QStringLiteral("expand_more"),
                  mutedTextColor());
    }
}

// --- Banner ------------------------------------------------------------------

Banner::Banner(const QString& icon, const QColor& iconColor, const QColor& background,
               const QString& text, QWidget* parent)
    : QWidget(parent), background_(background) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(14, 8, 10, 8);
    row_->setSpacing(10);
    auto* mark = new QLabel;
    // Rendered once, in the given colour and at the pixel ratio known now; nothing redraws it if
    // either changes later.
    mark->setPixmap(iconPixmap(icon, iconColor, 20, devicePixelRatioF()));
    mark->setFixedSize(20, 20);
    row_->addWidget(mark, 0, Qt::AlignVCenter);
    label_ = new ThemeLabel(text, textColor);
    label_->setObjectName(QStringLiteral("bannerText"));
    label_->setTextStyle(13, 600);
    label_->setWordWrap(true);
    // The label takes the spare width, so what addButton and addIconButton append sits at the
    // right, in the order of the calls.
    row_->addWidget(label_, 1);
}

// The layout makes the button a child of the banner, which then owns it; the caller connects its
// clicks.
QPushButton* Banner::addButton(const QString& text, const QString& objectName) {
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setProperty("kind", QStringLiteral("secondary"));
    b->setCursor(Qt::PointingHandCursor);
    row_->addWidget(b, 0, Qt::AlignVCenter);
    return b;
}

QAbstractButton* Banner::addIconButton(const QString& icon, const QString& tooltip,
                                       const QString& objectName) {
    auto* b = new IconButton(icon, tooltip);
    b->setObjectName(objectName);
    b->setFixedSize(32, 32);
    row_->addWidget(b, 0, Qt::AlignVCenter);
    return b;
}

// Each call adds a connection, so a second one makes a tap run both actions instead of replacing
// the first.
void Banner::setOnTap(std::function<void()> action) {
    tappable_ = true;
    setCursor(Qt::PointingHandCursor);
    connect(this, &Banner::tapped, this, std::move(action));
}

void Banner::setText(const QString& text) {
    label_->setText(text);
}
QString Banner::text() const {
    return label_->text();
}

void Banner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    p.setPen(colorWithOpacity(lineColor(), 0.8));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

// A release outside the strip cancels the tap. The base handler still runs after the signal, so an
// action that removes the banner has to defer the deletion.
void Banner::mouseReleaseEvent(QMouseEvent* event) {
    if (tappable_ && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        Q_EMIT tapped();
    QWidget::mouseReleaseEvent(event);
}

// --- AlertBarHost ------------------------------------------------------------

AlertBarHost::AlertBarHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("alertBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 8, 10);
    row->setSpacing(8);
    label_ = new QLabel;
    label_->setObjectName(QStringLiteral("alertText"));
    label_->setWordWrap(true);
    // Markup in a message shows as written instead of being rendered.
    label_->setTextFormat(Qt::PlainText);
    label_->setStyleSheet(QStringLiteral("color: white; font-size: 14px; font-weight: 600;"));
    row->addWidget(label_, 1);
    open_ = new QPushButton(zamo::tr("Open"));
    open_->setObjectName(QStringLiteral("alertOpen"));
    open_->setCursor(Qt::PointingHandCursor);
    open_->setFlat(true);
    open_->setStyleSheet(
        QStringLiteral("QPushButton { color: white; font-weight: 800; border: none; "
                       "background: transparent; padding: 6px 12px; }"));
    row->addWidget(open_, 0, Qt::AlignVCenter);
    connect(open_, &QPushButton::clicked, this, [this] {
        // Copied first, because dismiss() clears current_ and may put the next bar there. The
        // action runs last, so a bar it posts meets a queue that has already moved on.
        std::function<void()> open = current_ ? current_->open : nullptr;
        dismiss();
        if (open) open();
    });
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &AlertBarHost::dismiss);
    hide();
}

// Shown at once only when no bar is up; otherwise it waits its turn in order of arrival.
void AlertBarHost::post(Bar bar) {
    queue_ << std::move(bar);
    if (!current_) showNext();
}

void AlertBarHost::showNext() {
    if (queue_.isEmpty()) {
        current_.reset();
        hide();
        return;
    }
    current_ = queue_.takeFirst();
    label_->setText(current_->text);
    timer_.start(current_->durationMs);
    // Has to come after setText, as the height depends on how the new text wraps.
    place();
    show();
    // Brings the bar above sibling widgets that would otherwise cover it.
    raise();
    // The next bar may differ in colour alone, so a repaint is asked for even if the size and
    // place stay the same.
    update();
}

// The common end of a bar, by timeout or by the Open button. Stopping the timer keeps a bar closed
// early from leaving a timeout behind, and with an empty queue showNext() hides the host.
void AlertBarHost::dismiss() {
    timer_.stop();
    current_.reset();
    showNext();
}

// Nothing here watches the parent, so its owner has to call this when the size changes. In a
// parent of 400 by 800 a one-line bar is 376 by 52 at x 12, y 664; in one 1000 wide it stops at
// 640 and starts at x 180.
void AlertBarHost::place() {
    QWidget* host = parentWidget();
    if (!host) return;
    const int w = std::min(host->width() - 24, 640);
    const int h = std::max(52, layout()->heightForWidth(w));
    setGeometry((host->width() - w) / 2, host->height() - h - 84, w, h);
}

void AlertBarHost::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Black stands in while no bar is current, so a paint at that moment doesn't read an empty
    // optional.
    p.setBrush(current_ ? current_->background : QColor(Qt::black));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

// --- SectionPage -------------------------------------------------------------

SectionPage::SectionPage(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), title_(title), content_(content) {
    setObjectName(QStringLiteral("sectionPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("sectionBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 6, 12, 6);
    row->setSpacing(6);
    auto* back = new IconButton(QStringLiteral("arrow_back"), zamo::tr("Back"));
    back->setObjectName(QStringLiteral("sectionBack"));
    connect(back, &QAbstractButton::clicked, this, [this] {
        // Looked up on the click and not in the constructor, where the page may not have a parent
        // yet. Outside a Navigator the button does nothing.
        if (Navigator* nav = Navigator::of(this)) nav->popPage(this);
    });
    row->addWidget(back);
    auto* heading = new ThemeLabel(title, textColor);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    heading->setTextStyle(18, 800);
    row->addWidget(heading, 1);
    column->addWidget(bar);
    // Adding the content makes it a child of the page, so it is deleted with it; if it goes
    // earlier, the QPointer content_ turns null. With null content only the title bar is laid out.
    if (content) column->addWidget(content, 1);
}

void SectionPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), pageColor());
}

}  // namespace zamo
