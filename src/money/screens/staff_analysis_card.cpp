#include "money/screens/staff_analysis_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/flow_row.h"
#include "core/ui/icons.h"
#include "core/ui/tag_chip.h"
#include "money/dashboard_figures.h"
#include "money/screens/dashboard_widgets.h"

namespace zamo {

namespace {

QWidget* figure(const QString& name, const QString& value, const QString& label) {
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(moneyLabel(name + QStringLiteral("Value"), value, strongTextColor, 15, 800));
    column->addWidget(moneyLabel(name + QStringLiteral("Label"), label, mutedColor, 12, 400));
    return box;
}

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
            signedNumber(*change) + QStringLiteral("%"), down ? kMoneyRed : accentColor(),
            icon(down ? QStringLiteral("expand_more") : QStringLiteral("insights"),
                 down ? kMoneyRed : accentColor(), 14));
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

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    grid->addWidget(figure(QStringLiteral("staffSales"),
                           QString::number(intOf(e, QStringLiteral("sales"))), zamo::tr("Sales")),
                    0, 0);
    grid->addWidget(figure(QStringLiteral("staffAverage"),
                           formatSantim(averageToBirr(intOf(e, QStringLiteral("avg_sale_santim")))),
                           zamo::tr("Average sale")),
                    0, 1);
    grid->addWidget(
        figure(QStringLiteral("staffPerDay"), numberText(e.value(QStringLiteral("sales_per_day"))),
               zamo::tr("Sales / day")),
        0, 2);
    grid->addWidget(figure(QStringLiteral("staffDays"),
                           QStringLiteral("%1 / %2")
                               .arg(intOf(e, QStringLiteral("days_with_sales")))
                               .arg(intOf(e, QStringLiteral("scheduled_days"))),
                           zamo::tr("Days with sales")),
                    1, 0);
    grid->addWidget(figure(QStringLiteral("staffTips"),
                           formatSantim(intOf(e, QStringLiteral("tips_santim"))), zamo::tr("Tips")),
                    1, 1);
    grid->addWidget(
        figure(QStringLiteral("staffCommission"),
               formatSantim(intOf(e, QStringLiteral("commission_santim"))), zamo::tr("Commission")),
        1, 2);
    for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
    column->addLayout(grid);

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
            flow->addWidget(new TagChip(zamo::tr("Sick {n} days", {{"n", sick}}), kMoneyRed));
        if (leave > 0)
            flow->addWidget(
                new TagChip(zamo::tr("Leave {n} days", {{"n", leave}}), QColor(0x7B, 0x3F, 0xA0)));
        column->addWidget(tags);
    }
    setChild(body);
}

}  // namespace zamo
