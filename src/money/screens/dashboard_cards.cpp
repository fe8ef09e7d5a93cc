/*
 * Builds the dashboard's cards: today's income, quick actions, alerts, the set-up list, two figure
 * tiles and the longer details. The figures are read from the server's reply once, while the
 * widgets are assembled, so fresh figures need fresh cards. Cards that lead to another screen go
 * through SectionLinks, which says whether the section is available and opens it. Dense rows, such
 * as the staff figures and the best sellers, are painted by hand in small widget classes at fixed
 * positions, so their heights and offsets have to change together.
 */
#include "money/screens/dashboard_cards.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/json_fields.h"
#include "core/i18n/greeting.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/count_up_money.h"
#include "core/ui/flow_row.h"
#include "core/ui/icons.h"
#include "core/ui/logo_mark.h"
#include "core/ui/message_bar.h"
#include "core/ui/person_avatar.h"
#include "core/ui/section_header.h"
#include "core/ui/tag_chip.h"
#include "money/dashboard_figures.h"
#include "money/screens/dashboard_widgets.h"

namespace zamo {

namespace {

QColor white(double opacity) {
    return colorWithOpacity(Qt::white, opacity);
}

// The today card's background: the brand gradient with round corners.
class GradientCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        fillRounded(p, rect(), 26, brandGradient(QRectF(rect())));
    }
};

// The name is a prefix: "todaySales" yields the labels "todaySalesLabel" and "todaySalesValue"
// inside a box called "todaySales". Both colours are fixed whites because the box lies on the
// gradient, whatever the theme.
QWidget* todayStat(const QString& name, const QString& label, const QString& value) {
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(fixedColorLabel(name + QStringLiteral("Label"), label, white(0.7), 12, 400));
    column->addWidget(fixedColorLabel(name + QStringLiteral("Value"), value, Qt::white, 17, 700));
    return box;
}

QWidget* chevron() {
    auto* view = new IconView(QStringLiteral("chevron_right"), mutedColor(), 20);
    view->setObjectName(QStringLiteral("chevron"));
    markDecorative(view);
    return view;
}

// A card that opens `section` when it is there; otherwise it shows without a chevron and
// takes no taps.
AppCard* linkCard(QWidget* content, QHBoxLayout* row, AppSection section, const SectionLinks& links,
                  const QString& accessibleName) {
    auto* card = new AppCard(content);
    card->setAccessibleName(accessibleName);
    if (links.available(section)) {
        // Callers that want no chevron pass a null row, as the quick actions do; the tap still
        // works.
        if (row) row->addWidget(chevron());
        // The opener is copied into the handler, because links is a reference that may be gone by
        // the time the card is tapped.
        card->setOnTap([open = links.open, section] { open(section); });
    }
    return card;
}

QWidget* headerWithLink(const QString& name, const QString& title, const QString& linkText,
                        AppSection section, const SectionLinks& links) {
    // A null link leaves the header with its title alone when the section is not available.
    QPushButton* link = nullptr;
    if (links.available(section)) {
        link = styledButton(name + QStringLiteral("Link"), linkText, "text");
        QObject::connect(link, &QPushButton::clicked, link,
                         [open = links.open, section] { open(section); });
    }
    auto* header = new SectionHeader(title, link);
    header->setObjectName(name);
    return header;
}

QWidget* sectionHeader(const QString& name, const QString& title) {
    auto* header = new SectionHeader(title);
    header->setObjectName(name);
    return header;
}

// The ring of the set-up list: done of total in the highlight colour.
class ProgressRing : public QWidget {
public:
    ProgressRing(int done, int total) : done_(done), total_(total) {
        setFixedSize(44, 44);
        setAccessibleName(QStringLiteral("%1/%2").arg(done).arg(total));
        markDecorative(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half of the 5 px pen falls outside the path, so the circle is drawn 2.5 px inside the
        // widget to keep its edge from being cut off.
        const QRectF r = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
        p.setPen(QPen(emptyTrackColor(), 5));
        p.drawEllipse(r);
        if (total_ > 0 && done_ > 0) {
            p.setPen(QPen(currentPalette().highlight, 5, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arcs in sixteenths of a degree, from 3 o'clock and counter-clockwise: 90 *
            // 16 starts at the top and the minus sign runs clockwise. Multiplying before dividing
            // matters in integers: 1 of 4 gives -5760 / 4 = -1440, a quarter turn, where 1 / 4
            // first would give 0. The check above keeps a total of 0 out of the division.
            p.drawArc(r, 90 * 16, -360 * 16 * done_ / total_);
        }
        QFont f = font();
        f.setPixelSize(12);
        f.setWeight(QFont::Bold);
        p.setFont(f);
        p.setPen(strongTextColor());
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1/%2").arg(done_).arg(total_));
    }

private:
    int done_;
    int total_;
};

// A 10 px dot in a colour.
class Dot : public QWidget {
public:
    explicit Dot(QColor color, int size = 10) : color_(color) {
        setFixedSize(size, size);
        markDecorative(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

// The money-by-type bar: one segment per type with money, side by side.
class SegmentBar : public QWidget {
public:
    explicit SegmentBar(QList<std::pair<qint64, QColor>> parts) : parts_(std::move(parts)) {
        setFixedHeight(14);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        markDecorative(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        fillRounded(p, rect(), 8, emptyTrackColor());
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 8, 8);
        qint64 total = 0;
        // Negative amounts count as nothing here and are skipped below, so the widths of the drawn
        // segments add up to the full bar. Without money the empty track is all that shows.
        for (const auto& [v, c] : parts_) total += std::max<qint64>(0, v);
        if (total <= 0) return;
        // The segments are square rectangles; the clip gives the outer ones the track's round
        // corners.
        p.setClipPath(track);
        double x = 0;
        for (const auto& [v, c] : parts_) {
            if (v <= 0) continue;
            // In a 200 px bar, 3000 and 1000 santim take 150 and 50 px. Positions stay in double,
            // so rounding does not open gaps between segments.
            const double w = double(width()) * double(v) / double(total);
            p.fillRect(QRectF(x, 0, w, height()), c);
            x += w;
        }
    }

private:
    QList<std::pair<qint64, QColor>> parts_;
};

QColor methodColor(const QString& key) {
    if (key == QLatin1String("telebirr")) return telebirrColor();
    if (key == QLatin1String("cbe")) return cbeColor();
    return currentPalette().highlight;
}

// The bar and the rows below walk the same list and ask methodColor() for the same key, so a row's
// dot matches its segment. A share of zero or less would still get its row, though the bar draws
// nothing for it.
QWidget* moneyByTypeCard(const QJsonObject& reply) {
    const QList<MethodShare> shares =
        moneyByType(mapOf(reply, QStringLiteral("period_by_method_santim")));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QList<std::pair<qint64, QColor>> parts;
    for (const MethodShare& m : shares) parts << std::pair(m.santim, methodColor(m.key));
    auto* bar = new SegmentBar(parts);
    bar->setObjectName(QStringLiteral("moneyByTypeBar"));
    column->addWidget(bar);
    for (const MethodShare& m : shares) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new Dot(methodColor(m.key)));
        row->addWidget(
            moneyLabel(QStringLiteral("method-%1-label").arg(m.key), m.label, textColor, 14, 400),
            1);
        row->addWidget(moneyLabel(QStringLiteral("method-%1").arg(m.key), formatSantim(m.santim),
                                  textColor, 14, 700));
        auto* pct =
            moneyLabel(QStringLiteral("method-%1-pct").arg(m.key),
                       m.pct ? QStringLiteral("%1%").arg(*m.pct) : QString(), mutedColor, 13, 400);
        // The label is made even when there is no percentage, and its fixed width keeps the
        // amounts of all rows ending at the same x.
        pct->setFixedWidth(48);
        pct->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(pct);
        column->addLayout(row);
    }
    auto* card = new AppCard(body);
    card->setObjectName(QStringLiteral("moneyByTypeCard"));
    return card;
}

// A top-staff row's figures, painted: the name and amount, the bar against the first person,
// the sales and tips; a list of fifty stays a few widgets a row.
class StaffFigures : public QWidget {
public:
    static constexpr int textLeft = 56;  // the avatar's room

    StaffFigures(QString name, QString amount, QString sub, int permille, QColor fill, bool chevron)
        : name_(std::move(name)),
          amount_(std::move(amount)),
          sub_(std::move(sub)),
          permille_(permille),
          fill_(fill),
          chevron_(chevron) {
        // The 46 px are the painted lines stacked: name and amount from 0 to 18, the bar from 22
        // to 28, the sales and tips from 31 to 46. Changing one of those means changing this
        // height.
        setFixedHeight(46);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(name_ + QStringLiteral(" ") + amount_ + QStringLiteral(" · ") + sub_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The chevron is 20 px wide and starts 22 px from the right edge; reserving 30 leaves 8 px
        // between it and the amount.
        const int right = width() - (chevron_ ? 30 : 0);
        if (chevron_)
            paintIcon(p, QRectF(width() - 22, (height() - 20) / 2.0, 20, 20),
                      QStringLiteral("chevron_right"), mutedColor());
        const int w = std::max(0, right - textLeft);
        QFont f = font();
        f.setPixelSize(14);
        f.setWeight(QFont::Bold);
        p.setFont(f);
        p.setPen(textColor());
        // The amount is measured in bold, the font it is drawn with, before the weight drops for
        // the name. At 300 px with a chevron, right is 270 and w is 214; a 70 px amount leaves 214
        // - 70 - 8 = 136 px for the name, which is cut to fit while the amount stays whole.
        const int amountWidth = QFontMetrics(f).horizontalAdvance(amount_);
        p.drawText(QRect(right - amountWidth, 0, amountWidth, 18), Qt::AlignRight, amount_);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        const int nameWidth = std::max(0, w - amountWidth - 8);
        p.drawText(QRect(textLeft, 0, nameWidth, 18), Qt::AlignLeft,
                   QFontMetrics(f).elidedText(name_, Qt::ElideRight, nameWidth));
        fillRounded(p, QRectF(textLeft, 22, w, 6), 3, trackColor());
        // Sales are compared with the first person's, so someone further down with more could pass
        // 1000; the cap stops the fill at the track's end. A share of 600 on a 200 px track fills
        // 120 px, and 0 draws no fill.
        if (permille_ > 0)
            fillRounded(p, QRectF(textLeft, 22, w * std::min(permille_, 1000) / 1000.0, 6), 3,
                        fill_);
        f.setPixelSize(12);
        f.setWeight(QFont::Normal);
        p.setFont(f);
        p.setPen(mutedColor());
        p.drawText(QRect(textLeft, 31, w, 15), Qt::AlignLeft,
                   QFontMetrics(f).elidedText(sub_, Qt::ElideRight, w));
    }

private:
    QString name_;
    QString amount_;
    QString sub_;
    int permille_;
    QColor fill_;
    bool chevron_;
};

// Makes one card per person in the order received. Without openPerson the rows have neither
// chevron nor tap.
QWidget* topStaffList(const QJsonArray& staff,
                      const std::function<void(const QJsonObject&)>& openPerson) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("topStaffList"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The first entry is the measure for each bar, so the bars compare with the best seller when
    // the server lists the highest sales first. The 0 for an empty list is never used, as the loop
    // does not run.
    const qint64 first = staff.isEmpty() ? 0 : intOf(staff[0].toObject(), "sales_santim");
    for (qsizetype i = 0; i < staff.size(); ++i) {
        const QJsonObject person = staff[i].toObject();
        const QString name = textOf(person, QStringLiteral("name"));
        const qint64 santim = intOf(person, QStringLiteral("sales_santim"));
        const QString sub =
            salesCountText(intOf(person, QStringLiteral("cuts"))) + QStringLiteral(" · ") +
            zamo::tr("tips {amount}",
                     {{"amount", formatSantim(intOf(person, QStringLiteral("tips_santim")))}});
        auto* content =
            new StaffFigures(name, formatSantim(santim), sub, permilleOf(santim, first),
                             i == 0 ? currentPalette().highlight : accentColor(), bool(openPerson));
        QWidget* avatar =
            i == 0 ? badgedAvatar(person, 20,
                                  new CornerBadge(16, currentPalette().highlight, {}, "sparkle"),
                                  false)
                   : new PersonAvatar(person, 20);
        // StaffFigures has no layout, so the avatar is parented and placed by hand, in the 56 px
        // that the painted text leaves free on the left.
        avatar->setParent(content);
        avatar->move(0, 0);
        auto* card = new AppCard(content);
        card->setObjectName(QStringLiteral("topStaff-%1").arg(i));
        card->setAccessibleName(name + QStringLiteral(" ") + formatSantim(santim));
        card->setPadding(10);
        if (openPerson) {
            // The person's sales load by their employee id.
            QJsonObject record = person;
            // With an id of 9 and an employee_id of 4, the record passed on has id 4. A missing or
            // null employee_id leaves the entry's own id as it was. The change is made on a copy,
            // so the staff entry itself stays intact.
            const QJsonValue employee = person.value(QStringLiteral("employee_id"));
            if (!employee.isNull() && !employee.isUndefined())
                record.insert(QStringLiteral("id"), employee);
            // Both are captured by value: openPerson is a reference parameter and record a local,
            // and the tap comes after this function has returned.
            card->setOnTap([openPerson, record] { openPerson(record); });
        }
        column->addWidget(card);
    }
    return body;
}

// The best sellers, painted as one widget of a row each: the rank on a round badge, the name
// cut to fit, how many and what they brought in. A list of hundreds builds in one step; its
// rows are read out from the accessible description.
class BestSellersList : public QWidget {
public:
    static constexpr int rowHeight = 36;

    explicit BestSellersList(const QJsonArray& items) {
        setObjectName(QStringLiteral("bestSellersList"));
        QStringList lines;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QJsonObject item = items[i].toObject();
            // The two spaces at the end of the quantity are its gap to the amount, in the painted
            // row as well as in the read-out line.
            rows_ << Row{textOf(item, QStringLiteral("name")),
                         QStringLiteral("×%1  ").arg(intOf(item, QStringLiteral("qty"))),
                         formatSantim(intOf(item, QStringLiteral("santim")))};
            // The three texts go in through a single arg() call, which fills the places in one
            // pass. Chained calls would also replace a marker such as "%3" that happened to be
            // part of an item's name.
            lines << QStringLiteral("%1. %2 %3%4")
                         .arg(i + 1)
                         .arg(rows_.last().name, rows_.last().qty, rows_.last().amount);
        }
        setAccessibleName(zamo::tr("Best sellers"));
        setAccessibleDescription(lines.join(QLatin1Char('\n')));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Row positions in paintEvent() rely on this height: 5 items make 180 px, and an empty
        // list makes a widget of no height.
        setFixedHeight(int(rows_.size()) * rowHeight);
    }
    QStringList names() const {
        QStringList out;
        for (const Row& r : rows_) out << r.name;
        return out;
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont bold = font();
        bold.setPixelSize(13);
        bold.setWeight(QFont::Bold);
        QFont plain = font();
        plain.setPixelSize(14);
        const QFontMetrics boldMetrics(bold);
        const QFontMetrics plainMetrics(plain);
        // Just the rows touched by the exposed area are drawn. If y 100 to 180 needs painting,
        // that is rows 100 / 36 = 2 to 180 / 36 = 5, limited to the last row there is. With no
        // rows, last is -1 and the loop is skipped.
        const int first = std::max(0, event->rect().top() / rowHeight);
        const int last = std::min(int(rows_.size()) - 1, event->rect().bottom() / rowHeight);
        for (int i = first; i <= last; ++i) {
            const Row& r = rows_[i];
            const QRect row(0, i * rowHeight, width(), rowHeight);
            const QRectF badge(0, row.top() + 4, 28, 28);
            p.setPen(Qt::NoPen);
            p.setBrush(i == 0 ? currentPalette().highlight : trackColor());
            p.drawEllipse(badge);
            p.setFont(bold);
            p.setPen(i == 0 ? QColor(Qt::white) : strongTextColor());
            p.drawText(badge, Qt::AlignCenter, QString::number(i + 1));
            // Each row is laid out from the right: the amount takes its measured width, the
            // quantity goes against it, and the name gets what is left.
            const int amountWidth = boldMetrics.horizontalAdvance(r.amount);
            const QRect amountRect(row.right() - amountWidth, row.top(), amountWidth, rowHeight);
            p.setPen(textColor());
            p.drawText(amountRect, Qt::AlignVCenter | Qt::AlignRight, r.amount);
            p.setFont(plain);
            const int qtyWidth = plainMetrics.horizontalAdvance(r.qty);
            const QRect qtyRect(amountRect.left() - qtyWidth, row.top(), qtyWidth, rowHeight);
            p.setPen(mutedColor());
            p.drawText(qtyRect, Qt::AlignVCenter | Qt::AlignRight, r.qty);
            p.setPen(textColor());
            // The name starts 10 px after the 28 px badge and ends 8 px before the quantity: 38 +
            // (left - 46) = left - 8. With the quantity at x 200 that is 154 px. On a very narrow
            // row the width stops at 0 instead of going negative.
            const QRect nameRect(38, row.top(), std::max(0, qtyRect.left() - 46), rowHeight);
            p.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
                       plainMetrics.elidedText(r.name, Qt::ElideRight, nameRect.width()));
        }
    }

private:
    struct Row {
        QString name;
        QString qty;
        QString amount;
    };
    QList<Row> rows_;
};

QWidget* bestSellersList(const QJsonArray& items) {
    return new BestSellersList(items);
}

// One person at work today, 72 px wide: the avatar with a green dot, the name cut to fit and
// the shift's hours, painted under it.
class WorkerTile : public QWidget {
public:
    explicit WorkerTile(const QJsonObject& person)
        : name_(textOf(person, QStringLiteral("name"))),
          hours_(textOf(person, QStringLiteral("start")) + QStringLiteral("–") +
                 textOf(person, QStringLiteral("end"))) {
        setObjectName(QStringLiteral("workingTile"));
        // The height holds three stacked parts: the avatar at the top, the name from 50 to 68 and
        // the hours from 68 to 84.
        setFixedSize(72, 84);
        setAccessibleName(name_ + QStringLiteral(" ") + hours_);
        auto* avatar = new PersonAvatar(person, 24, this);
        avatar->move(12, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f = font();
        f.setPixelSize(13);
        p.setFont(f);
        p.setPen(textColor());
        p.drawText(QRect(0, 50, width(), 18), Qt::AlignHCenter,
                   QFontMetrics(f).elidedText(name_, Qt::ElideRight, width()));
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(mutedColor());
        p.drawText(QRect(0, 68, width(), 16), Qt::AlignHCenter, hours_);
    }

private:
    QString name_;
    QString hours_;
};

// The green dot over a working person's avatar, above the avatar itself.
class WorkingDot : public QWidget {
public:
    explicit WorkingDot(QWidget* parent) : QWidget(parent) {
        setFixedSize(14, 14);
        // In the tile's coordinates the dot covers x 46 to 60 and y 34 to 48, the avatar's lower
        // right, and stops just above the name at y 50.
        move(46, 34);
        markDecorative(this);
        // raise() lifts the dot over the siblings that exist now, so it has to be created after
        // the tile's avatar. whoWorksCard() keeps this order: the WorkerTile constructor makes the
        // avatar, then the dot is added.
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(liveColor());
        // Insetting by 1 px, half the white outline's width, keeps the outline inside the 14 px
        // widget.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// Shows a note when nobody is working or away, otherwise tiles for those at work and tags for
// those away. The last two can appear together.
QWidget* whoWorksCard(const QJsonObject& reply) {
    const QJsonArray working = listOf(reply, QStringLiteral("working_today"));
    const QJsonArray away = listOf(reply, QStringLiteral("away_today"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (working.isEmpty() && away.isEmpty()) {
        auto* row = new QHBoxLayout;
        auto* glass = new IconView(QStringLiteral("history"), mutedColor(), 20);
        markDecorative(glass);
        row->addWidget(glass);
        row->addWidget(
            moneyLabel(QStringLiteral("noTeamNote"),
                       zamo::tr("Add your team to see who is working"), mutedColor, 14, 400, true),
            1);
        column->addLayout(row);
    }
    if (!working.isEmpty()) {
        auto* tiles = new QWidget;
        tiles->setObjectName(QStringLiteral("workingToday"));
        auto* flow = new FlowRow(tiles, 16);
        for (const QJsonValue& v : working) {
            const QJsonObject person = v.toObject();
            auto* tile = new WorkerTile(person);
            // Not kept in a variable: the tile is its parent, so Qt shows and deletes the dot with
            // it.
            new WorkingDot(tile);
            flow->addWidget(tile);
        }
        column->addWidget(tiles);
    }
    if (!away.isEmpty()) {
        // The line separates two groups, so it is left out when the away tags stand alone.
        if (!working.isEmpty()) column->addWidget(new Divider);
        auto* tags = new QWidget;
        tags->setObjectName(QStringLiteral("awayToday"));
        auto* flow = new FlowRow(tags, 8);
        for (const QJsonValue& v : away) {
            const QJsonObject person = v.toObject();
            const AwayStatus status = awayStatus(textOf(person, "status"));
            auto* tag = new TagChip(textOf(person, "name") + QStringLiteral(" · ") + status.text,
                                    toneColor(status.tone));
            tag->setObjectName(QStringLiteral("awayTag"));
            flow->addWidget(tag);
        }
        column->addWidget(tags);
    }
    auto* card = new AppCard(body);
    card->setObjectName(QStringLiteral("whoWorksCard"));
    return card;
}

}  // namespace

// Stacks greeting, income, change against yesterday and three figures over the gradient. The
// column's own spacing is 0 and each gap is added by hand, so a part that is left out takes its
// gap with it. The hour is passed in, which keeps the greeting independent of the clock here.
QWidget* todayCard(const QJsonObject& reply, const QString& ownerName, int hour) {
    auto* card = new GradientCard;
    card->setObjectName(QStringLiteral("todayCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->addWidget(
        fixedColorLabel(QStringLiteral("todayGreeting"),
                        greetingLine(greetingForHour(hour), ownerName), white(0.85), 15, 400),
        1);
    auto* logo = new LogoMark(30, true);
    markDecorative(logo);
    top->addWidget(logo);
    column->addLayout(top);
    column->addSpacing(14);
    column->addWidget(fixedColorLabel(QStringLiteral("todayIncomeLabel"),
                                      zamo::tr("Today's income"), white(0.75), 13, 400));
    column->addSpacing(2);
    // The same santim value feeds the large figure, its accessible name, the change chip and the
    // average, so they cannot disagree.
    const qint64 today = intOf(reply, QStringLiteral("today_income_santim"));
    auto* money = new CountUpMoney(today);
    money->setObjectName(QStringLiteral("todayIncome"));
    QFont f = money->font();
    f.setPixelSize(38);
    f.setWeight(QFont::ExtraBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    money->setFont(f);
    QPalette pal = money->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    money->setPalette(pal);
    money->setAccessibleName(zamo::tr("Today's income") + QStringLiteral(" ") +
                             formatSantim(today));
    column->addWidget(money);
    // yesterdayChip() may give nothing; then neither the chip nor the 8 px above it is added.
    if (const auto chip =
            yesterdayChip(today, intOf(reply, QStringLiteral("yesterday_income_santim")))) {
        column->addSpacing(8);
        const QColor color = chip->up ? onBrandUpColor() : onBrandDownColor();
        auto* tag = new TagChip(
            chip->text, color,
            icon(chip->up ? QStringLiteral("insights") : QStringLiteral("expand_more"), color, 14));
        tag->setObjectName(QStringLiteral("todayChange"));
        // Without the alignment the layout could stretch the chip across the whole card.
        column->addWidget(tag, 0, Qt::AlignLeft);
    }
    column->addSpacing(16);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    // A plain child widget does not paint its palette's Window colour by itself, so without
    // autofill the line would be invisible.
    line->setAutoFillBackground(true);
    QPalette linePal = line->palette();
    linePal.setColor(QPalette::Window, white(0.15));
    line->setPalette(linePal);
    column->addWidget(line);
    column->addSpacing(14);
    auto* stats = new QHBoxLayout;
    const qint64 sales = intOf(reply, QStringLiteral("today_sales"));
    stats->addWidget(
        todayStat(QStringLiteral("todaySales"), zamo::tr("Sales"), QString::number(sales)), 1);
    stats->addWidget(todayStat(QStringLiteral("todayTips"), zamo::tr("Tips"),
                               formatSantim(intOf(reply, QStringLiteral("today_tips_santim")))),
                     1);
    stats->addWidget(todayStat(QStringLiteral("todayAverage"), zamo::tr("Average"),
                               todayAverageText(today, sales)),
                     1);
    column->addLayout(stats);
    return card;
}

QWidget* quickActionsRow(const SectionLinks& links) {
    struct Action {
        const char* name;
        const char* label;
        const char* icon;
        QColor color;
        AppSection section;
    };
    // The labels are marked for translation here and translated in the loop, so the table holds
    // the source text. Their order is the order on screen, and the names end up in the object
    // names, such as "quickAction-scan".
    const Action actions[] = {
        {"newSale", ZAMO_TR_NOOP("New sale"), "add_circle", accentColor(), AppSection::NewSale},
        {"scan", ZAMO_TR_NOOP("Scan"), "qr_code", telebirrColor(), AppSection::Scan},
        {"book", ZAMO_TR_NOOP("Book"), "event", bookingColor(), AppSection::Book},
        {"credit", ZAMO_TR_NOOP("ብድር"), "book", creditColor(), AppSection::Credit},
    };
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("quickActionsRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (const Action& a : actions) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* iconView = new IconView(QString::fromUtf8(a.icon), a.color, 28);
        markDecorative(iconView);
        column->addWidget(iconView, 0, Qt::AlignHCenter);
        const QString label = zamo::tr(a.label);
        auto* text = moneyLabel(QStringLiteral("quickAction-%1-label").arg(a.name), label,
                                strongTextColor, 13, 700, true);
        text->setAlignment(Qt::AlignHCenter);
        // The cap is two lines and 2 px: with a line spacing of 17 px, 36 px. A long translation
        // can wrap once without making its card much taller than the others.
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
        column->addWidget(text);
        AppCard* card = linkCard(content, nullptr, a.section, links, label);
        // A quick action whose screen this app does not have yet still answers a
        // press, the mouse's and a screen reader's alike, rather than looking dead.
        if (!links.available(a.section))
            card->setOnTap([card] { showMessageBar(card, zamo::tr("Coming soon")); });
        card->setObjectName(QStringLiteral("quickAction-%1").arg(a.name));
        card->setPadding(10);
        layout->addWidget(card, 1);
    }
    return row;
}

// Adds straight to the caller's column instead of returning a widget. Each card brings its own 10
// px gap above, so a reply without alerts leaves the column untouched.
void addAlertCards(QVBoxLayout* column, const QJsonObject& reply, const SectionLinks& links) {
    int n = 0;
    for (const DashboardAlert& alert : dashboardAlerts(reply)) {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        const QColor tint = toneColor(alert.tone);
        // The icon sits on a pale patch of its own tone: 31 / 255 is about 12% opacity.
        auto* iconView = new IconView(alert.icon, tint, 20, 36, colorWithOpacity(tint, 31 / 255.0));
        markDecorative(iconView);
        row->addWidget(iconView);
        row->addWidget(
            moneyLabel(QStringLiteral("alertText"), alert.text, textColor, 14, 600, true), 1);
        // The row is passed along so that linkCard() can put the chevron after the text, which has
        // taken the stretch and pushes it to the right edge.
        AppCard* card = linkCard(content, row, alert.section, links, alert.text);
        card->setObjectName(QStringLiteral("alert-%1").arg(appSectionName(alert.section)));
        card->setPadding(12);
        column->addSpacing(10);
        column->addWidget(card);
        ++n;
    }
}

QWidget* setupChecklist(const QJsonObject& setup, const QString& itemsWord,
                        const SectionLinks& links) {
    const QList<SetupStep> steps = setupSteps(setup, itemsWord);
    const int done =
        int(std::count_if(steps.begin(), steps.end(), [](const SetupStep& s) { return s.done; }));
    // The result is null once each step is done, so the caller has to check before adding it to a
    // layout. A list without steps counts as finished too, since 0 equals 0.
    if (done == steps.size()) return nullptr;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    auto* ring = new ProgressRing(done, int(steps.size()));
    ring->setObjectName(QStringLiteral("setupRing"));
    head->addWidget(ring);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(moneyLabel(QStringLiteral("setupTitle"), zamo::tr("Finish setting up"),
                                 strongTextColor, 16, 700));
    titles->addWidget(moneyLabel(QStringLiteral("setupSubtitle"),
                                 zamo::tr("A few minutes and Zamo runs on its own."), mutedColor,
                                 13, 400, true));
    head->addLayout(titles, 1);
    column->addLayout(head);
    column->addSpacing(6);
    int index = 0;
    for (const SetupStep& step : steps) {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 9, 0, 9);
        row->setSpacing(10);
        auto* mark =
            new IconView(step.done ? QStringLiteral("check") : QStringLiteral("crop_square"),
                         step.done ? accentColor() : mutedColor(), 22);
        markDecorative(mark);
        row->addWidget(mark);
        ThemeLabel* text = step.done ? moneyLabel(QStringLiteral("setupStepText"), step.text,
                                                  mutedColor, 14, 400, true)
                                     : moneyLabel(QStringLiteral("setupStepText"), step.text,
                                                  strongTextColor, 14, 600, true);
        if (step.done) {
            QFont f = text->font();
            f.setStrikeOut(true);
            text->setFont(f);
        }
        row->addWidget(text, 1);
        // The number counts finished steps as well, so a name stands for a place in the list: if
        // the first step is done, the second is still "setupStep-1".
        const QString name = QStringLiteral("setupStep-%1").arg(index++);
        // A finished step is a plain row without a tap. It goes straight into the column, and the
        // loop moves on before a card is made for it.
        if (step.done) {
            content->setObjectName(name);
            column->addWidget(content);
            continue;
        }
        AppCard* card = linkCard(content, row, step.section, links, step.text);
        card->setObjectName(name);
        // The row already has 9 px above and below, so the card adds padding at the sides alone;
        // finished and open steps then keep the same vertical margins.
        card->setPadding(QMargins(8, 0, 8, 0));
        column->addWidget(card);
    }
    auto* card = new AppCard(body);
    card->setObjectName(QStringLiteral("setupChecklist"));
    return card;
}

QWidget* statTilesRow(const QJsonObject& reply, int days) {
    // Both tiles come from this one function, so they differ in icon and text but not in
    // structure. The name is a prefix, as in todayStat(): "monthTile" gives "monthTileValue".
    const auto tile = [](const QString& name, const QString& iconName, const QString& label,
                         const QString& value, const QString& sub) {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* iconView = new IconView(iconName, accentColor(), 22);
        markDecorative(iconView);
        column->addWidget(iconView);
        column->addWidget(moneyLabel(name + QStringLiteral("Label"), label, mutedColor, 13, 400));
        auto* valueLabel = new FitLabel(value, 20, 800, strongTextColor());
        valueLabel->setObjectName(name + QStringLiteral("Value"));
        column->addWidget(valueLabel);
        column->addWidget(moneyLabel(name + QStringLiteral("Sub"), sub, mutedColor, 12, 400));
        auto* card = new AppCard(body);
        card->setObjectName(name);
        card->setAccessibleName(label + QStringLiteral(" ") + value);
        return card;
    };
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(
        tile(QStringLiteral("monthTile"), QStringLiteral("calendar_month"), zamo::tr("This month"),
             formatSantim(intOf(reply, QStringLiteral("month_income_santim"))),
             salesCountText(intOf(reply, QStringLiteral("month_sales")))),
        1);
    // Read as an optional, because 0 is a real hour, midnight, and must not be confused with a
    // reply that names no hour.
    const auto hour = optionalInt(reply, QStringLiteral("busiest_hour"));
    layout->addWidget(
        tile(QStringLiteral("busiestTile"), QStringLiteral("history"), zamo::tr("Busiest hour"),
             hourText(hour ? std::optional<int>(int(*hour)) : std::nullopt),
             zamo::tr("last {n} days", {{"n", days}})),
        1);
    return row;
}

// Money received and the working-today card are shown whatever the reply holds, and whoWorksCard()
// has its own note for an empty team. Top staff and best sellers appear with their headers just
// when the server sent entries, so no header stands over nothing.
QWidget* moreDetailsContent(const QJsonObject& reply, const SectionLinks& links,
                            std::function<void(const QJsonObject&)> openPerson) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("moreDetailsContent"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    column->addWidget(
        sectionHeader(QStringLiteral("moneyReceivedHeader"), zamo::tr("Money received")));
    column->addWidget(moneyByTypeCard(reply));
    const QJsonArray staff = listOf(reply, QStringLiteral("top_staff"));
    if (!staff.isEmpty()) {
        column->addWidget(headerWithLink(QStringLiteral("topStaffHeader"), zamo::tr("Top staff"),
                                         zamo::tr("Reports"), AppSection::Reports, links));
        column->addWidget(topStaffList(staff, openPerson));
    }
    const QJsonArray best = listOf(reply, QStringLiteral("top_services"));
    if (!best.isEmpty()) {
        column->addWidget(
            sectionHeader(QStringLiteral("bestSellersHeader"), zamo::tr("Best sellers")));
        column->addWidget(bestSellersList(best));
    }
    column->addWidget(headerWithLink(QStringLiteral("workingTodayHeader"),
                                     zamo::tr("Working today"), zamo::tr("Schedule"),
                                     AppSection::Schedule, links));
    column->addWidget(whoWorksCard(reply));
    return body;
}

}  // namespace zamo
