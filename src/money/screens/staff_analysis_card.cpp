#include "money/screens/staff_analysis_card.h"

#include <QPainter>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "core/i18n/text_joins.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/flow_row.h"
#include "core/ui/icons.h"
#include "core/ui/tag_chip.h"
#include "money/dashboard_figures.h"
#include "money/screens/dashboard_widgets.h"

namespace zamo {

namespace {

// The six figures of a person, painted in three columns: a report lists every person of the
// shop, and a pair of labels in a box of its own for each figure made a year's page slow to
// build and to tear down. A screen reader reads them as one text, value then label.
class FigureGrid : public QWidget {
public:
    struct Figure {
        QString value;
        QString label;
    };
    explicit FigureGrid(QList<Figure> figures) : figures_(std::move(figures)) {
        QStringList read;
        for (const Figure& f : figures_) read << f.value + u' ' + f.label;
        setAccessibleName(joinList(read));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QFontMetrics values(valueFont());
        const QFontMetrics labels(labelFont());
        int widest = 0;
        for (const Figure& f : figures_)
            widest = std::max({widest, values.horizontalAdvance(f.value),
                               labels.horizontalAdvance(f.label)});
        return {kColumns * widest + (kColumns - 1) * kColumnGap, contentHeight()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QFontMetrics values(valueFont());
        const QFontMetrics labels(labelFont());
        const int column = (width() - (kColumns - 1) * kColumnGap) / kColumns;
        for (int i = 0; i < figures_.size(); ++i) {
            const int x = (i % kColumns) * (column + kColumnGap);
            const int y = (i / kColumns) * (rowHeight() + kRowGap);
            p.setFont(valueFont());
            p.setPen(strongTextColor());
            p.drawText(QRect(x, y, column, values.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       values.elidedText(figures_[i].value, Qt::ElideRight, column));
            p.setFont(labelFont());
            p.setPen(mutedColor());
            p.drawText(QRect(x, y + values.height() + 1, column, labels.height()),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       labels.elidedText(figures_[i].label, Qt::ElideRight, column));
        }
    }

private:
    static constexpr int kColumns = 3;
    static constexpr int kColumnGap = 8;
    static constexpr int kRowGap = 10;
    QFont valueFont() const { return styled(15, 800); }
    QFont labelFont() const { return styled(12, 400); }
    int rowHeight() const {
        return QFontMetrics(valueFont()).height() + 1 + QFontMetrics(labelFont()).height();
    }
    int contentHeight() const {
        const int rows = int((figures_.size() + kColumns - 1) / kColumns);
        return rows * rowHeight() + std::max(0, rows - 1) * kRowGap;
    }
    // The widget's own font, as the labels' font was, at the figures' sizes.
    QFont styled(int px, int weight) const {
        QFont f = font();
        f.setPixelSize(px);
        f.setWeight(QFont::Weight(weight));
        return f;
    }
    QList<Figure> figures_;
};

QString numberText(const QJsonValue& v) {
    return v.isDouble() ? QString::number(v.toDouble()) : QStringLiteral("0");
}

}  // namespace

StaffAnalysisCard::StaffAnalysisCard(const QJsonObject& e, QWidget* parent)
    : AppCard(nullptr, parent) {
    setObjectName(QStringLiteral("staffAnalysisCard"));
    const qint64 rank = intOf(e, QStringLiteral("rank"));
    const QColor barColor = rank == 1 ? currentPalette().highlight : accentColor();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(
        badgedAvatar(e, 22,
                     new CornerBadge(20, rank == 1 ? currentPalette().highlight : strongTextColor(),
                                     QString::number(rank)),
                     true));
    auto* who = new QVBoxLayout;
    who->setSpacing(0);
    who->addWidget(moneyLabel(QStringLiteral("staffName"), textOf(e, QStringLiteral("name")),
                              strongTextColor, 16, 700));
    who->addWidget(moneyLabel(QStringLiteral("staffIncome"),
                              formatSantim(intOf(e, QStringLiteral("income_santim"))), accentColor,
                              18, 800));
    head->addLayout(who, 1);
    if (const auto change = optionalInt(e, QStringLiteral("change_pct"))) {
        const bool down = *change < 0;
        auto* tag = new TagChip(
            signedNumber(*change) + QStringLiteral("%"), down ? dangerColor() : accentColor(),
            icon(down ? QStringLiteral("expand_more") : QStringLiteral("insights"),
                 down ? dangerColor() : accentColor(), 14));
        tag->setObjectName(QStringLiteral("staffChange"));
        head->addWidget(tag, 0, Qt::AlignTop);
    }
    column->addLayout(head);
    column->addSpacing(12);

    const double share = e.value(QStringLiteral("share_pct")).toDouble();
    auto* shareRow = new QHBoxLayout;
    shareRow->setSpacing(8);
    auto* bar = new FillBar(int(std::clamp(share, 0.0, 100.0) * 10), barColor, trackColor(), 8, 5);
    bar->setObjectName(QStringLiteral("staffShareBar"));
    shareRow->addWidget(bar, 1);
    shareRow->addWidget(moneyLabel(QStringLiteral("staffShare"),
                                   zamo::tr("{pct}% of income", {{"pct", wholePercent(share)}}),
                                   mutedColor, 12, 400));
    column->addLayout(shareRow);
    column->addSpacing(14);

    auto* figures = new FigureGrid(
        {{QString::number(intOf(e, QStringLiteral("sales"))), zamo::tr("Sales")},
         {formatSantim(averageToBirr(intOf(e, QStringLiteral("avg_sale_santim")))),
          zamo::tr("Average sale")},
         {numberText(e.value(QStringLiteral("sales_per_day"))), zamo::tr("Sales / day")},
         {QStringLiteral("%1 / %2")
              .arg(intOf(e, QStringLiteral("days_with_sales")))
              .arg(intOf(e, QStringLiteral("scheduled_days"))),
          zamo::tr("Days with sales")},
         {formatSantim(intOf(e, QStringLiteral("tips_santim"))), zamo::tr("Tips")},
         {formatSantim(intOf(e, QStringLiteral("commission_santim"))), zamo::tr("Commission")}});
    figures->setObjectName(QStringLiteral("staffFigures"));
    column->addWidget(figures);

    QStringList when;
    const QJsonObject best = mapOf(e, QStringLiteral("best_day"));
    if (!best.isEmpty())
        when << zamo::tr("Best day {day}: {amount}",
                         {{"day", dayMonthText(QDate::fromString(
                                      textOf(best, QStringLiteral("day")), Qt::ISODate))},
                          {"amount", formatSantim(intOf(best, QStringLiteral("income_santim")))}});
    if (const auto hour = optionalInt(e, QStringLiteral("busiest_hour")))
        when << zamo::tr("busiest at {h}", {{"h", hourText(int(*hour))}});
    if (!when.isEmpty()) {
        column->addSpacing(10);
        column->addWidget(moneyLabel(QStringLiteral("staffWhen"), when.join(QStringLiteral(" · ")),
                                     textColor, 13, 400, true));
    }

    const QJsonArray items = listOf(e, QStringLiteral("top_items"));
    const qint64 sick = intOf(e, QStringLiteral("sick_days"));
    const qint64 leave = intOf(e, QStringLiteral("leave_days"));
    if (!items.isEmpty() || sick > 0 || leave > 0) {
        column->addSpacing(10);
        auto* tags = new QWidget;
        tags->setObjectName(QStringLiteral("staffTags"));
        auto* flow = new FlowRow(tags, 6);
        for (const QJsonValue& v : items) {
            const QJsonObject item = v.toObject();
            flow->addWidget(new TagChip(textOf(item, QStringLiteral("name")) +
                                            QStringLiteral(" ×") +
                                            QString::number(intOf(item, QStringLiteral("qty"))),
                                        strongTextColor()));
        }
        if (sick > 0)
            flow->addWidget(new TagChip(zamo::tr("Sick {n} days", {{"n", sick}}), dangerColor()));
        if (leave > 0)
            flow->addWidget(new TagChip(zamo::tr("Leave {n} days", {{"n", leave}}), leaveColor()));
        column->addWidget(tags);
    }
    setChild(body);
}

}  // namespace zamo
