/*
 * Builds the More tab in two stages: a free function turns a context of role, business type,
 * counts and colours into groups of tiles, and the widget lays those groups out as cards.
 * rebuild() fills the context from the session and the home shell and recreates every card, while
 * layoutTiles() only moves and resizes the cards that exist. A tap goes to run(), which picks the
 * destination from the tile's action. Labels, counts and tile colours are copied into the tiles,
 * so a change in them shows only after another rebuild().
 */
#include "core/shell/home/more_menu.h"

#include <QGridLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/platform/url_opener.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/screens.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/icons.h"
#include "core/ui/section_header.h"

namespace zamo {

namespace {

// Used both as the grid spacing and in the width sum of layoutTiles(), so that a full row fits the
// viewport.
constexpr int kGap = 10;
// The card's padding of 12 above and 8 below leaves 92 of this, the minimum height that TileFace
// sets with kTileHeight - 20.
constexpr int kTileHeight = 112;

// A count of 3 turns "Orders" into "Orders (3)"; zero or a negative count leaves the label plain.
QString withCount(const QString& label, int count) {
    return count >= 1 ? label + QStringLiteral(" (") + QString::number(count) + u')' : label;
}

// Accent and Highlight come from the context and the rest from the fixed hues. The switch has no
// default, so a compiler can warn about a tint added without a case; the last return covers values
// outside the enum.
QColor tintColour(TileTint tint, const MoreMenuContext& c) {
    switch (tint) {
        case TileTint::Blue:
            return hueColor(Hue::Blue);
        case TileTint::Sky:
            return hueColor(Hue::Sky);
        case TileTint::Orange:
            return hueColor(Hue::Orange);
        case TileTint::Purple:
            return hueColor(Hue::Purple);
        case TileTint::Rust:
            return hueColor(Hue::Rust);
        case TileTint::Red:
            return hueColor(Hue::Red);
        case TileTint::Accent:
            return c.accent;
        case TileTint::Highlight:
            return c.highlight;
    }
    return c.accent;
}

// A section's tile as the section table describes it, with a count where it has one.
MoreTile section(AppSection s, const MoreMenuContext& c, int count = 0) {
    const SectionTile tile = sectionTile(s);
    return MoreTile{
        appSectionName(s),   withCount(zamo::tr(tile.labelSource, {{"items", c.itemsWord}}), count),
        tile.icon,           tintColour(tile.tint, c),
        MoreAction::Section, s};
}

// Customers only fills the section field here: the availability check and run() read that field
// for MoreAction::Section alone.
MoreTile action(const char* id, QString label, const char* icon, QColor color, MoreAction a) {
    return MoreTile{QString::fromLatin1(id), std::move(label), QString::fromLatin1(icon), color, a,
                    AppSection::Customers};
}

// The icon in a tinted square over the label, at most two lines.
class TileFace : public QWidget {
public:
    TileFace(const MoreTile& tile, QWidget* parent = nullptr) : QWidget(parent), tile_(tile) {
        // Presses on the face go to the card beneath it, which holds the tap handler.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setMinimumHeight(kTileHeight - 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A 44 pixel square centred in the tile; the inset of 10 on each side leaves 24 pixels for
        // the icon.
        const QRectF square(width() / 2.0 - 22, 2, 44, 44);
        p.setPen(Qt::NoPen);
        p.setBrush(colorWithOpacity(tile_.color, 0.14));
        p.drawRoundedRect(square, 12, 12);
        paintIcon(p, square.adjusted(10, 10, -10, -10), tile_.icon, tile_.color);

        QFont f = font();
        f.setPixelSize(13);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(textColor());
        const QFontMetricsF fm(f);
        const qreal width = this->width() - 4;
        // The layout only finds where the lines break. The text is drawn with drawText() below, so
        // that the second line can be replaced by a shortened one.
        QTextLayout layout(tile_.label, f);
        QTextOption option(Qt::AlignHCenter);
        // Breaks between words where it can, and inside a word that is wider than the tile.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        for (int i = 0; i < 2; ++i) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width);
            lines << tile_.label.mid(line.textStart(), line.textLength());
            // When text is left over after the second line, that line becomes everything from its
            // start, cut with an ellipsis. With a label of 40 characters and a second line holding
            // 15 to 29, 15 + 15 is less than 40, so characters 15 to 39 are shortened to the
            // width.
            if (i == 1 && line.textStart() + line.textLength() < tile_.label.size())
                lines.last() =
                    fm.elidedText(tile_.label.mid(line.textStart()), Qt::ElideRight, width);
        }
        layout.endLayout();
        qreal y = square.bottom() + 8;
        for (const QString& line : lines) {
            // A wrapped line keeps the space it broke at, which would push the centred text off
            // the middle.
            p.drawText(QRectF(2, y, width, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                       line.trimmed());
            y += fm.height();
        }
    }

private:
    // A copy, because rebuild() replaces groups_ while the old cards still wait for their
    // deletion.
    MoreTile tile_;
};

}  // namespace

// Makes the shared tiles first, then picks and orders them by role, and at the end filters them by
// availability. The order in these lists is the order on the screen.
QList<MoreGroup> moreMenuGroups(const MoreMenuContext& c) {
    // Any other role, an empty one too, falls to the last branch, which has no money, team or
    // settings tiles.
    const bool owner = c.role == QLatin1String("owner");
    const MoreTile customers = section(AppSection::Customers, c);
    const MoreTile bookings = section(AppSection::Bookings, c);
    const MoreTile credit = section(AppSection::Credit, c);
    const MoreTile orders = section(AppSection::Orders, c, c.ordersBadge);
    const MoreTile help = section(AppSection::Help, c);
    const MoreTile support =
        action("support", withCount(zamo::tr("Zamo support"), c.supportUnread), "support_agent",
               hueColor(Hue::Blue), MoreAction::SupportRequests);
    const MoreTile appearance = action("appearance", zamo::tr("Appearance"), "palette", c.highlight,
                                       MoreAction::Appearance);
    const MoreTile settings =
        action("settings", zamo::tr("Settings"), "settings", c.muted, MoreAction::Settings);
    const MoreTile shopPhone = section(AppSection::SmsPhone, c);
    const MoreTile telegram = section(AppSection::Telegram, c);
    const MoreTile reports = section(AppSection::Reports, c);
    const MoreTile expenses = section(AppSection::Expenses, c);
    const MoreTile schedule = section(AppSection::Schedule, c);

    // Shops that sell goods or food lend on credit more than they take bookings.
    const bool goods = isRetail(c.vertical) || isFood(c.vertical);
    // Credit and bookings swap places between the two lists; customers stay second and orders
    // last.
    const QList<MoreTile> daily = goods ? QList<MoreTile>{credit, customers, bookings, orders}
                                        : QList<MoreTile>{bookings, customers, credit, orders};

    QList<MoreGroup> groups;
    // Has to come before the plain owner branch: a seller is an owner too and would otherwise get
    // the staff, payroll and store tiles.
    if (owner && c.vertical == QLatin1String("seller")) {
        groups << MoreGroup{zamo::tr("My selling"),
                            {action("market", zamo::tr("My Zamo Market"), "public",
                                    hueColor(Hue::Sky), MoreAction::Market),
                             customers, reports, expenses}};
        MoreGroup setup{zamo::tr("Setup"), {shopPhone, telegram, settings, appearance, help}};
        // The support tile leads to the owner's own requests, so it is left out while an operator
        // is visiting.
        if (!c.supportVisit) setup.tiles << support;
        groups << setup;
    } else if (owner) {
        groups << MoreGroup{zamo::tr("Daily work"),
                            QList<MoreTile>{action("today", zamo::tr("Today"), "today", c.accent,
                                                   MoreAction::Today),
                                            section(AppSection::Review, c)} +
                                daily};
        groups << MoreGroup{zamo::tr("Money"),
                            {expenses, section(AppSection::Payroll, c), reports}};
        groups << MoreGroup{zamo::tr("Team"), {section(AppSection::Staff, c), schedule}};
        MoreGroup setup{zamo::tr("Setup"),
                        {section(AppSection::Store, c), section(AppSection::Online, c), shopPhone,
                         telegram, settings, appearance, help}};
        if (!c.supportVisit) setup.tiles << support;
        groups << setup;
    } else {
        groups << MoreGroup{zamo::tr("Daily work"), daily};
        groups << MoreGroup{zamo::tr("Other"), {schedule, appearance, help}};
    }

    QList<MoreGroup> shown;
    for (MoreGroup& g : groups) {
        QList<MoreTile> tiles;
        // A context without an availability check keeps every tile; the empty function must not be
        // called, as that would throw.
        for (const MoreTile& t : g.tiles)
            if (!c.available || c.available(t)) tiles << t;
        if (!tiles.isEmpty()) shown << MoreGroup{g.title, tiles};
    }
    return shown;
}

int moreMenuColumns(int pageWidth) {
    return pageWidth > 520 ? 4 : 3;
}

// The scroll area and its column are made once here; rebuild() fills the column and can run any
// number of times.
MoreMenu::MoreMenu(OwnerHome& home, QWidget* parent) : QWidget(parent), home_(home) {
    setObjectName(QStringLiteral("moreMenu"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Tile widths are worked out from the viewport, so the page scrolls only up and down.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("moreMenuBody"));
    inner->setAutoFillBackground(false);
    column_ = new QVBoxLayout(inner);
    column_->setContentsMargins(16, 12, 16, 24);
    column_->setSpacing(10);
    scroll->setWidget(inner);
    scroll->viewport()->setAutoFillBackground(false);
    // The tiles follow the viewport, which narrows when the scroll bar comes.
    scroll->viewport()->installEventFilter(this);
    outer->addWidget(scroll);

    // The slot ignores the count that the signal carries, because rebuild() reads every value
    // afresh from the shell.
    connect(&home.events(), &HomeEvents::ordersBadgeChanged, this, &MoreMenu::rebuild);
    connect(&home.events(), &HomeEvents::supportStatusChanged, this, &MoreMenu::rebuild);
    connect(&home.events(), &HomeEvents::shopDataChanged, this, &MoreMenu::rebuild);
    rebuild();
}

void MoreMenu::rebuild() {
    MoreMenuContext c;
    c.role = api().signIn().role;
    c.vertical = api().signIn().vertical;
    c.supportVisit = api().inSupportVisit();
    c.ordersBadge = home_.ordersBadge();
    // Until a support status has arrived the unread count is 0, so the tile shows no number.
    c.supportUnread =
        home_.supportStatus() ? int(intOf(*home_.supportStatus(), QStringLiteral("unread"))) : 0;
    c.itemsWord = itemsWord();
    c.accent = accentColor();
    c.highlight = currentPalette().highlight;
    c.muted = mutedTextColor();
    // Called only while moreMenuGroups() runs below. An entry of screens() that holds no function
    // counts as a missing screen.
    c.available = [this](const MoreTile& t) {
        const Screens& s = screens();
        switch (t.action) {
            case MoreAction::Section:
                return home_.sectionAvailable(t.section);
            case MoreAction::Today:
                return bool(s.todayTab);
            case MoreAction::SupportRequests:
                return bool(s.supportRequests);
            case MoreAction::Appearance:
                return bool(s.openAppearanceSheet);
            case MoreAction::Settings:
                return bool(s.businessSettings);
            case MoreAction::Market:
                // run() builds the market link from the base URL, so without one the tile has
                // nowhere to lead.
                return !api().signIn().baseUrl.isEmpty();
        }
        return false;
    };
    groups_ = moreMenuGroups(c);

    // takeAt() hands over the layout item but not its widget, so both need deleting. deleteLater()
    // lets a card finish an event it may still be handling.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        // The cards belong to the page and not to the grid, so deleting the grid alone would leave
        // them on the screen. For a grid, item and l are the same object, which is why the delete
        // below removes the grid too.
        if (QLayout* l = item->layout()) {
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (inner->widget()) inner->widget()->deleteLater();
                delete inner;
            }
        }
        delete item;
    }
    // The old pointers lead to grids that were just deleted; layoutTiles() walks this list.
    grids_.clear();
    for (const MoreGroup& group : groups_) {
        auto* header = new SectionHeader(group.title);
        column_->addSpacing(6);
        column_->addWidget(header);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(kGap);
        grid->setVerticalSpacing(kGap);
        for (const MoreTile& tile : group.tiles) {
            auto* card = new AppCard(new TileFace(tile));
            card->setObjectName(QStringLiteral("tile-") + tile.id);
            card->setAccessibleName(tile.label);
            card->setPadding(QMargins(6, 12, 6, 8));
            card->setFixedHeight(kTileHeight);
            // The handler keeps its own copy of the tile, since groups_ is replaced by the next
            // rebuild.
            card->setOnTap([this, tile] { run(tile); });
            // No cell is given here: layoutTiles() at the end takes the cards out again and places
            // them in rows.
            grid->addWidget(card);
        }
        column_->addLayout(grid);
        grids_ << grid;
    }
    // Takes the spare height, so that a few groups stay at the top of a tall page.
    column_->addStretch(1);
    layoutTiles();
}

// Runs after a rebuild and whenever the menu or its viewport changes size. It keeps the cards and
// changes only their cells and widths.
void MoreMenu::layoutTiles() {
    columns_ = moreMenuColumns(width());
    // (width - gaps) / columns, the same in every group so the tiles line up.
    auto* scroll = findChild<QScrollArea*>();
    // 32 is the column's left and right margin of 16 each.
    const int inner = (scroll ? scroll->viewport()->width() : width()) - 32;
    // At a width of 400 without a scroll bar there are 3 columns and 368 inside the margins, so a
    // tile gets (368 - 20) / 3 = 116. The floor of 60 keeps the width usable while the viewport is
    // still very narrow.
    const int tileWidth = std::max(60, (inner - (columns_ - 1) * kGap) / columns_);
    for (QGridLayout* grid : grids_) {
        // Collected before any is removed, because removing shifts the indexes that itemAt() uses.
        // Adding them back in the same order keeps the order of the tiles.
        QList<QWidget*> cards;
        for (int i = 0; i < grid->count(); ++i)
            if (QWidget* w = grid->itemAt(i)->widget()) cards << w;
        for (QWidget* w : cards) grid->removeWidget(w);
        for (int i = 0; i < cards.size(); ++i) {
            cards[i]->setFixedWidth(tileWidth);
            // With 3 columns the fifth card, i = 4, goes to row 1, column 1.
            grid->addWidget(cards[i], i / columns_, i % columns_, Qt::AlignLeft);
        }
        grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
}

void MoreMenu::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTiles();
}

bool MoreMenu::eventFilter(QObject* watched, QEvent* event) {
    // The event is only watched: the base class's answer is returned, so the viewport still
    // handles its own resize.
    if (event->type() == QEvent::Resize) layoutTiles();
    return QWidget::eventFilter(watched, event);
}

// The screens are tested again at the tap, as calling an empty function would throw.
void MoreMenu::run(const MoreTile& tile) {
    const Screens& s = screens();
    switch (tile.action) {
        case MoreAction::Section:
            home_.openSection(tile.section);
            break;
        case MoreAction::Today:
            // Nothing here waits for the opened page to close.
            if (s.todayTab) home_.openSectionPage(zamo::tr("Today"), s.todayTab(home_));
            break;
        case MoreAction::SupportRequests:
            home_.openSupportRequests();
            break;
        case MoreAction::Appearance:
            if (s.openAppearanceSheet) s.openAppearanceSheet(this);
            break;
        case MoreAction::Settings:
            if (s.businessSettings)
                home_.openSectionPage(zamo::tr("Settings"), s.businessSettings(home_));
            break;
        case MoreAction::Market:
            openExternalUrl(QUrl(api().signIn().baseUrl + QStringLiteral("/market")));
            break;
    }
}

}  // namespace zamo
