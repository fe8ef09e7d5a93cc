/*
 * Turns one person's JSON entry into a card whose texts, bar and tags are painted by a single
 * widget, with the avatar as its one child. StaffAnalysisCard's constructor works out a
 * CardContent and hands it to CardBody, which never changes it afterwards. The size hints, the
 * resize, the painting and the boxes told to screen readers take their places from
 * CardBody::arrange(), so they agree at a given width. For assistive technology, cardBodyFactory
 * gives the body a CardBodyAccessible, whose children are the avatar and one PaintedTextAccessible
 * for each entry of parts().
 */
#include "money/screens/staff_analysis_card.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/tag_chip.h"
#include "money/dashboard_figures.h"
#include "money/screens/dashboard_widgets.h"

namespace zamo {

namespace {

constexpr int kColumns = 3;
constexpr int kColumnGap = 8;
constexpr int kRowGap = 10;
constexpr int kHeadGap = 10;
constexpr int kShareGap = 8;
constexpr int kTagGap = 6;
constexpr int kBarHeight = 8;
constexpr int kBarRadius = 5;

struct Figure {
    QString value;
    QString label;
};

// Serves both the change beside the name and the flowing tags at the bottom. Only the change has
// an icon; the color and icon are settled when the card is built, not at each paint.
struct Tag {
    QString label;
    QColor color;
    QIcon icon;
};

// What one person's card shows, worked out from the server's entry.
struct CardContent {
    QString name;
    QString income;
    // Empty when the entry has no change_pct; the name and income then get the full width beside
    // the avatar.
    std::optional<Tag> change;
    // Tenths of a percent, 0 to 1000, so the bar can show 25.5% as 255 without rounding to a whole
    // percent.
    int sharePermille = 0;
    QColor barColor;
    QString share;
    QList<Figure> figures;
    // Best day and busiest hour joined into one line; when empty, the line takes no height and is
    // left out of parts().
    QString when;
    QList<Tag> tags;
};

// Declared early because the accessible class points at the body; its methods that use the body
// are defined after CardBody is complete.
class CardBody;

// One text the card paints, as assistive technology reads it: a static text with its box.
class PaintedTextAccessible : public QAccessibleInterface {
public:
    // The index is a position in CardBody::parts(), not in CardBodyAccessible, where the avatar
    // shifts each text by one.
    PaintedTextAccessible(CardBody* body, int index) : body_(body), index_(index) {}
    bool isValid() const override { return body_ != nullptr; }
    // A painted text has no QObject behind it, so it is reached through parent(), which leads back
    // to the body.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;

private:
    // Turns null when the body is destroyed, so a query that comes later gets empty answers
    // instead of reaching a dead widget.
    QPointer<CardBody> body_;
    int index_;
};

// The card's content painted in one widget: a report lists every person of the shop, and a
// dozen labels, chips and bars for each made a year's page slow to build, lay out and tear
// down. Only the avatar, which loads a photo, stays a widget of its own. Each painted text is
// still a text of its own to a screen reader, in reading order.
class CardBody : public QWidget {
public:
    struct Part {
        QString text;
        QRect box;
    };

    // Reparenting gives the body ownership of the avatar. The policy's height-for-width flag goes
    // with the overrides below: names, dates and tags wrap, so a narrower card is a taller one.
    CardBody(CardContent content, QWidget* avatar) : content_(std::move(content)), avatar_(avatar) {
        avatar_->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // Qt's accessibility cache holds the registered interfaces, and they have no QObject whose end
    // would remove them, so each has to be deleted by its id here.
    ~CardBody() override {
        for (QAccessible::Id id : std::as_const(accessibles_))
            QAccessible::deleteAccessibleInterface(id);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width).height; }
    // As wide as the figures' three columns need, as the grid of them asked before.
    QSize minimumSizeHint() const override {
        // Wide enough that no figure is elided, and never narrower than the avatar with the gap
        // after it.
        const int w = std::max(figuresWidth(), avatar_->width() + kHeadGap);
        return {w, heightForWidth(w)};
    }
    QSize sizeHint() const override { return minimumSizeHint(); }

    // The painted texts in reading order, with their boxes in the widget.
    QList<Part> parts() const {
        // Entries that the content lacks are skipped, so an index depends on what this person has:
        // without a change, the share is part 2 instead of 3. The content is fixed after
        // construction, which keeps each index on the same text for the body's whole life.
        const Arranged a = arrange(width());
        QList<Part> out{{content_.name, a.name}, {content_.income, a.income}};
        if (content_.change) out << Part{content_.change->label, a.change};
        out << Part{content_.share, a.share};
        // The figures are read as one text, value before label, so a screen reader meets one part
        // instead of six; its box is the whole grid.
        QStringList read;
        for (const Figure& f : content_.figures) read << f.value + u' ' + f.label;
        out << Part{joinList(read), a.figures};
        if (!content_.when.isEmpty()) out << Part{content_.when, a.when};
        for (int i = 0; i < content_.tags.size(); ++i)
            out << Part{content_.tags[i].label, a.tags[i]};
        return out;
    }

    // Creates the interface on first request and returns the same one afterwards. indexOfChild()
    // compares pointers, so a new object on each call would never be found again.
    QAccessibleInterface* partInterface(int index) {
        if (const auto found = accessibles_.constFind(index); found != accessibles_.cend())
            return QAccessible::accessibleInterface(*found);
        auto* iface = new PaintedTextAccessible(this, index);
        accessibles_.insert(index, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }

protected:
    // The avatar is the only real child, so it is the only thing to move; the rest is painted at
    // its new place.
    void resizeEvent(QResizeEvent*) override { avatar_->move(arrange(width()).avatar); }
    void changeEvent(QEvent* event) override {
        // Both events can change text measurements. The caches are emptied before the base class
        // handles the event, because it asks for a new layout, which measures again.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            arranged_.clear();
            figuresWidth_.reset();
        }
        QWidget::changeEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        const Arranged a = arrange(width());
        QPainter p(this);
        p.setFont(font(16, 700));
        p.setPen(strongTextColor());
        p.drawText(a.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, content_.name);
        p.setFont(font(18, 800));
        p.setPen(accentColor());
        p.drawText(a.income, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, content_.income);
        // The same font that arrangeAt() measures tags with; another one here would not match the
        // boxes.
        p.setFont(tagFont(QWidget::font()));
        if (content_.change)
            paintTag(p, a.change, content_.change->label, content_.change->color,
                     content_.change->icon, false, devicePixelRatioF());

        fillRounded(p, a.bar, kBarRadius, trackColor());
        // The clip to the rounded track keeps the square-cornered fill inside the bar's round
        // ends, even for a tiny share. With a 200 pixel bar and 255 permille the fill is 51 pixels
        // wide. save() and restore() keep the clip off the texts painted afterwards.
        if (content_.sharePermille > 0) {
            p.save();
            QPainterPath track;
            track.addRoundedRect(QRectF(a.bar), kBarRadius, kBarRadius);
            p.setClipPath(track);
            p.fillRect(QRectF(a.bar.x(), a.bar.y(), a.bar.width() * content_.sharePermille / 1000.0,
                              a.bar.height()),
                       content_.barColor);
            p.restore();
        }
        p.setFont(font(12, 400));
        p.setPen(mutedColor());
        // Wraps only when arrangeAt() found the words too wide, so that a line that fits stays on
        // one line.
        p.drawText(a.share,
                   Qt::AlignLeft | Qt::AlignVCenter | (a.shareWraps ? Qt::TextWordWrap : 0),
                   content_.share);

        paintFigures(p, a.figures);

        if (!content_.when.isEmpty()) {
            p.setFont(font(13, 400));
            p.setPen(textColor());
            p.drawText(a.when, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, content_.when);
        }
        p.setFont(tagFont(QWidget::font()));
        for (int i = 0; i < content_.tags.size(); ++i)
            paintTag(p, a.tags[i], content_.tags[i].label, content_.tags[i].color, {}, false,
                     devicePixelRatioF());
    }

private:
    // The places for one width, in the widget's own coordinates. The change and when boxes stay
    // null if the content has none, and tags runs parallel to content_.tags.
    struct Arranged {
        QPoint avatar;
        QRect name, income, change, bar, share, figures, when;
        QList<QRect> tags;
        bool shareWraps = false;
        int height = 0;
    };

    // The widget's own font at a size and weight, as each label's font was.
    QFont font(int px, int weight) const {
        QFont f = QWidget::font();
        f.setPixelSize(px);
        f.setWeight(QFont::Weight(weight));
        return f;
    }
    // The box is 100000 high so that only the width limits the text; the width is kept at 1 or
    // more for very narrow cards.
    static int wrappedHeight(const QFont& f, int width, const QString& text) {
        return QFontMetrics(f)
            .boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::AlignLeft | Qt::TextWordWrap,
                          text)
            .height();
    }

    // Layouts ask for the same few widths over and over (height for width, the hints, the
    // resize, the paint), and measuring the texts is what costs: each width's places are kept
    // until the font or the avatar's size changes.
    Arranged arrange(int width) const {
        // The avatar's size feeds the head's height and the name's width, so the places kept for
        // its old size cannot be used.
        if (avatar_->size() != arrangedAvatar_) {
            arranged_.clear();
            arrangedAvatar_ = avatar_->size();
        }
        if (const auto known = arranged_.constFind(width); known != arranged_.cend()) return *known;
        if (arranged_.size() >= kKeptWidths) arranged_.clear();
        // Returned by value, so a caller's copy stays good when a later call empties the cache.
        return *arranged_.insert(width, arrangeAt(width));
    }

    // Where everything goes at a width: the places the card's rows of boxes gave them.
    Arranged arrangeAt(int width) const {
        Arranged a;
        const QSize avatar = avatar_->size();
        const QFontMetrics tags(tagFont(QWidget::font()));
        // The head: the avatar, the name over the income, the change at the top on the right.
        const QSize change =
            content_.change ? tagSize(tags, content_.change->label, !content_.change->icon.isNull())
                            : QSize();
        const int whoX = avatar.width() + kHeadGap;
        // For a card 300 wide, an avatar of 44 and a change tag of 60, the texts start at 54 and
        // get 300 - 54 - 70 = 176 pixels.
        const int whoWidth =
            std::max(1, width - whoX - (content_.change ? change.width() + kHeadGap : 0));
        const int nameHeight = wrappedHeight(font(16, 700), whoWidth, content_.name);
        const int incomeHeight = wrappedHeight(font(18, 800), whoWidth, content_.income);
        // The tallest of the avatar, the two lines together and the change tag decides, so spare
        // below is never negative.
        const int head = std::max({avatar.height(), nameHeight + incomeHeight, change.height()});
        a.avatar = QPoint(0, (head - avatar.height()) / 2);
        // The two lines share what the row has over their own heights.
        const int spare = head - nameHeight - incomeHeight;
        // An odd pixel goes to the name: with 5 spare, the name gets 3 more and the income 2, and
        // both boxes together fill the head exactly.
        a.name = QRect(whoX, 0, whoWidth, nameHeight + spare - spare / 2);
        // QRect::bottom() is the last row inside the box, so one more is the first row below the
        // name.
        a.income = QRect(whoX, a.name.bottom() + 1, whoWidth, head - a.name.height());
        if (content_.change) a.change = QRect(QPoint(width - change.width(), 0), change);
        int y = head + 12;

        // The share of the income: the bar takes what the words leave.
        const QFont small = font(12, 400);
        // Its whole width, rounded up so that the words never wrap where they fit.
        const int shareWidth =
            std::min(int(std::ceil(QFontMetricsF(small).horizontalAdvance(content_.share))),
                     std::max(1, width - kShareGap - 1));
        // True only when the words were cut to the width left for them, since the rounded-up width
        // is otherwise at least their advance. The further pixel taken off there leaves the bar at
        // least 1 wide on cards of 10 or more.
        a.shareWraps = QFontMetricsF(small).horizontalAdvance(content_.share) > shareWidth;
        const int shareHeight = a.shareWraps ? wrappedHeight(small, shareWidth, content_.share)
                                             : QFontMetrics(small).height();
        const int shareRow = std::max(kBarHeight, shareHeight);
        // With a card 300 wide and words 80.4 wide, the words get 81 and the bar 300 - 81 - 8 =
        // 211. The bar and the words are each centered in the taller one's row.
        const int barWidth = std::max(0, width - shareWidth - kShareGap);
        a.bar = QRect(0, y + (shareRow - kBarHeight) / 2, barWidth, kBarHeight);
        a.share =
            QRect(barWidth + kShareGap, y + (shareRow - shareHeight) / 2, shareWidth, shareHeight);
        y += shareRow + 14;

        a.figures = QRect(0, y, width, figuresHeight());
        y += a.figures.height();

        if (!content_.when.isEmpty()) {
            y += 10;
            a.when = QRect(0, y, width, wrappedHeight(font(13, 400), width, content_.when));
            y += a.when.height();
        }
        if (!content_.tags.isEmpty()) {
            y += 10;
            // A flowing row: a tag that does not fit starts the next line.
            int x = 0;
            // Height of the tallest tag on the current line, which decides how far down the next
            // line starts.
            int line = 0;
            for (const Tag& t : content_.tags) {
                const QSize s = tagSize(tags, t.label, false);
                // The first tag on a line is placed even if it is wider than the card, which
                // avoids an empty line before it. At width 200, tags of 90, 80 and 70 put the
                // first two at 0 and 96; the third would end at 182 + 70 = 252, so it starts a new
                // line.
                if (x > 0 && x + s.width() > width) {
                    x = 0;
                    y += line + kTagGap;
                    line = 0;
                }
                a.tags << QRect(QPoint(x, y), s);
                x += s.width() + kTagGap;
                line = std::max(line, s.height());
            }
            // The last line is added here because the loop only counts a line's height when the
            // next one begins.
            y += line;
        }
        a.height = y;
        return a;
    }

    QFont valueFont() const { return font(15, 800); }
    QFont labelFont() const { return font(12, 400); }
    int figureRowHeight() const {
        return QFontMetrics(valueFont()).height() + 1 + QFontMetrics(labelFont()).height();
    }
    int figuresHeight() const {
        // Rounds up to whole rows: 6 figures make (6 + 2) / 3 = 2 rows, and 7 would make 3. The
        // gap is counted only between rows.
        const int rows = int((content_.figures.size() + kColumns - 1) / kColumns);
        return rows * figureRowHeight() + std::max(0, rows - 1) * kRowGap;
    }
    int figuresWidth() const {
        if (!figuresWidth_) figuresWidth_ = measureFiguresWidth();
        return *figuresWidth_;
    }
    int measureFiguresWidth() const {
        const QFontMetrics values(valueFont());
        const QFontMetrics labels(labelFont());
        int widest = 0;
        for (const Figure& f : content_.figures)
            widest = std::max(
                {widest, values.horizontalAdvance(f.value), labels.horizontalAdvance(f.label)});
        // Each column gets the widest value or label of all the figures, since paintFigures()
        // divides the width equally. A widest text of 90 asks for 3 * 90 + 2 * 8 = 286, which
        // divides back into columns of exactly 90.
        return kColumns * widest + (kColumns - 1) * kColumnGap;
    }
    // The six figures in three columns, each value over its label.
    void paintFigures(QPainter& p, const QRect& box) const {
        const QFontMetrics values(valueFont());
        const QFontMetrics labels(labelFont());
        // At width 300 a column is (300 - 16) / 3 = 94 pixels, so the columns start at 0, 102 and
        // 204. Figures fill row by row, and a text wider than its column ends in an ellipsis.
        const int column = (box.width() - (kColumns - 1) * kColumnGap) / kColumns;
        for (int i = 0; i < content_.figures.size(); ++i) {
            const int x = box.x() + (i % kColumns) * (column + kColumnGap);
            const int y = box.y() + (i / kColumns) * (figureRowHeight() + kRowGap);
            p.setFont(valueFont());
            p.setPen(strongTextColor());
            p.drawText(QRect(x, y, column, values.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       values.elidedText(content_.figures[i].value, Qt::ElideRight, column));
            p.setFont(labelFont());
            p.setPen(mutedColor());
            p.drawText(QRect(x, y + values.height() + 1, column, labels.height()),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       labels.elidedText(content_.figures[i].label, Qt::ElideRight, column));
        }
    }

    // When this many widths are kept, the next new one empties the cache first, so dragging a
    // window's edge does not make it grow without end.
    static constexpr qsizetype kKeptWidths = 8;
    CardContent content_;
    QWidget* avatar_;
    // The caches are mutable because the const size hints and the const arrange() fill them.
    mutable QHash<int, Arranged> arranged_;
    mutable QSize arrangedAvatar_;
    mutable std::optional<int> figuresWidth_;
    QHash<int, QAccessible::Id> accessibles_;
    friend class CardBodyAccessible;
};

QWindow* PaintedTextAccessible::window() const {
    // windowHandle() is null until the top-level widget has a native window.
    return body_ ? body_->window()->windowHandle() : nullptr;
}
QAccessibleInterface* PaintedTextAccessible::parent() const {
    return body_ ? QAccessible::queryAccessibleInterface(body_) : nullptr;
}
QString PaintedTextAccessible::text(QAccessible::Text t) const {
    // Only the name is answered; value() gives an empty part for an index out of range.
    if (!body_ || t != QAccessible::Name) return {};
    return body_->parts().value(index_).text;
}
QRect PaintedTextAccessible::rect() const {
    if (!body_) return {};
    const QRect r = body_->parts().value(index_).box;
    return QRect(body_->mapToGlobal(r.topLeft()), r.size());
}
QAccessible::State PaintedTextAccessible::state() const {
    QAccessible::State s;
    s.invisible = !body_ || !body_->isVisible();
    return s;
}

// The avatar, then the painted texts.
class CardBodyAccessible : public QAccessibleWidget {
public:
    explicit CardBodyAccessible(CardBody* body) : QAccessibleWidget(body), body_(body) {}
    // One for the avatar, then the painted texts, so child n above 0 is part n - 1.
    int childCount() const override { return 1 + int(body_->parts().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(body_->avatar_);
        if (index < 0 || index >= childCount()) return nullptr;
        return body_->partInterface(index - 1);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == body_->avatar_) return 0;
        for (int i = 1; i < childCount(); ++i)
            if (body_->partInterface(i - 1) == child) return i;
        return -1;
    }

private:
    CardBody* body_;
};

QAccessibleInterface* cardBodyFactory(const QString& className, QObject* object) {
    // The body has no meta object of its own: Qt asks for it by its base's name.
    if (className == QLatin1String("QWidget"))
        if (auto* body = dynamic_cast<CardBody*>(object)) return new CardBodyAccessible(body);
    return nullptr;
}

QString numberText(const QJsonValue& v) {
    // Keeps a fraction only where there is one: 12.0 reads "12" and 2.5 reads "2.5". A missing or
    // non-number value reads "0".
    return v.isDouble() ? QString::number(v.toDouble()) : QStringLiteral("0");
}

}  // namespace

StaffAnalysisCard::StaffAnalysisCard(const QJsonObject& e, QWidget* parent)
    : AppCard(nullptr, parent) {
    setObjectName(QStringLiteral("staffAnalysisCard"));
    // Set before the body exists, so that the first accessibility query for it can already find
    // the factory.
    useAccessibleFactory(cardBodyFactory);
    const qint64 rank = intOf(e, QStringLiteral("rank"));
    CardContent c;
    c.name = textOf(e, QStringLiteral("name"));
    c.income = formatSantim(intOf(e, QStringLiteral("income_santim")));
    if (const auto change = optionalInt(e, QStringLiteral("change_pct"))) {
        // A change of zero counts as not down and gets the accent color.
        const bool down = *change < 0;
        const QColor color = down ? dangerColor() : accentColor();
        c.change =
            Tag{signedNumber(*change) + QStringLiteral("%"), color,
                icon(down ? QStringLiteral("expand_more") : QStringLiteral("insights"), color, 14)};
    }
    const double share = e.value(QStringLiteral("share_pct")).toDouble();
    // Clamped so that the fill cannot pass the track: 25.5 becomes 255 and 120 becomes 1000. The
    // words below use the share as sent, without the clamp.
    c.sharePermille = int(std::clamp(share, 0.0, 100.0) * 10);
    c.barColor = rank == 1 ? currentPalette().highlight : accentColor();
    c.share = zamo::tr("{pct}% of income", {{"pct", wholePercent(share)}});
    // The order is the grid's order: the first three form the upper row, the last three the lower.
    c.figures = {
        {QString::number(intOf(e, QStringLiteral("sales"))), zamo::tr("Sales")},
        {formatSantim(averageToBirr(intOf(e, QStringLiteral("avg_sale_santim")))),
         zamo::tr("Average sale")},
        {numberText(e.value(QStringLiteral("sales_per_day"))), zamo::tr("Sales / day")},
        {QStringLiteral("%1 / %2")
             .arg(intOf(e, QStringLiteral("days_with_sales")))
             .arg(intOf(e, QStringLiteral("scheduled_days"))),
         zamo::tr("Days with sales")},
        {formatSantim(intOf(e, QStringLiteral("tips_santim"))), zamo::tr("Tips")},
        {formatSantim(intOf(e, QStringLiteral("commission_santim"))), zamo::tr("Commission")}};

    QStringList when;
    const QJsonObject best = mapOf(e, QStringLiteral("best_day"));
    // Without a best day or a busiest hour that half is left out, and the separator appears only
    // when both are there.
    if (!best.isEmpty())
        when << zamo::tr("Best day {day}: {amount}",
                         {{"day", dayMonthText(QDate::fromString(
                                      textOf(best, QStringLiteral("day")), Qt::ISODate))},
                          {"amount", formatSantim(intOf(best, QStringLiteral("income_santim")))}});
    if (const auto hour = optionalInt(e, QStringLiteral("busiest_hour")))
        when << zamo::tr("busiest at {h}", {{"h", hourText(int(*hour))}});
    c.when = when.join(QStringLiteral(" · "));

    for (const QJsonValue& v : listOf(e, QStringLiteral("top_items"))) {
        const QJsonObject item = v.toObject();
        c.tags << Tag{textOf(item, QStringLiteral("name")) + QStringLiteral(" ×") +
                          QString::number(intOf(item, QStringLiteral("qty"))),
                      strongTextColor(),
                      {}};
    }
    // Zero days add no tag, so a person with no absences and no top items has no tag row at all.
    if (const qint64 sick = intOf(e, QStringLiteral("sick_days")); sick > 0)
        c.tags << Tag{zamo::tr("Sick {n} days", {{"n", sick}}), dangerColor(), {}};
    if (const qint64 leave = intOf(e, QStringLiteral("leave_days")); leave > 0)
        c.tags << Tag{zamo::tr("Leave {n} days", {{"n", leave}}), leaveColor(), {}};

    QWidget* avatar =
        badgedAvatar(e, 22,
                     new CornerBadge(20, rank == 1 ? currentPalette().highlight : strongTextColor(),
                                     QString::number(rank)),
                     true);
    // The content is moved into the body, so c must not be read after this line.
    auto* body = new CardBody(std::move(c), avatar);
    body->setObjectName(QStringLiteral("staffCardBody"));
    setChild(body);
}

}  // namespace zamo
