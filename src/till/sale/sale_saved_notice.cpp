#include "till/sale/sale_saved_notice.h"

#include <QJsonArray>
#include <QStringList>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"

namespace zamo {

namespace {

constexpr int kNoticeMs = 4000;

const StaffMember* staffMember(const QList<StaffMember>& staff, qint64 id) {
    for (const StaffMember& person : staff)
        if (person.id == id) return &person;
    return nullptr;
}

QString noticeText(const QJsonObject& reply, const QString& name) {
    const QString status = textOf(reply, QStringLiteral("status"));
    const qint64 tip = intOf(reply, QStringLiteral("tip_santim"));
    if (status == QLatin1String("verified")) {
        if (textOf(reply, QStringLiteral("kind")) == QLatin1String("tip"))
            return zamo::tr("Tip of {amount} saved for {name}",
                            {{"amount", formatSantim(tip)}, {"name", name}});
        if (tip >= 1)
            return zamo::tr("Saved for {name} · tip {amount}",
                            {{"name", name}, {"amount", formatSantim(tip)}});
        return zamo::tr("Saved for {name}", {{"name", name}});
    }
    if (status == QLatin1String("pending"))
        return zamo::tr("Saved for {name} · waiting for the payment SMS", {{"name", name}});
    QStringList reasons;
    for (const QJsonValue& r : listOf(reply, QStringLiteral("reasons")))
        if (r.isString()) reasons << r.toString();
    // Without reasons the sentence ends at the owner, not at a colon.
    if (reasons.isEmpty()) return zamo::tr("Saved but flagged for the owner");
    return zamo::tr("Saved but flagged for the owner: {reasons}",
                    {{"reasons", reasons.join(QStringLiteral("; "))}});
}

}  // namespace

QString staffNameById(const QList<StaffMember>& staff, qint64 id) {
    if (const StaffMember* person = staffMember(staff, id)) return person->name;
    return u'#' + QString::number(id);
}

MessageBarItem saleSavedNotice(const QJsonObject& reply, const QList<StaffMember>& staff,
                               OpenPersonSales openPersonSales) {
    const qint64 id = intOf(reply, QStringLiteral("employee_id"));
    MessageBarItem item;
    item.text = noticeText(reply, staffNameById(staff, id));
    const bool verified = textOf(reply, QStringLiteral("status")) == QLatin1String("verified");
    item.tone = verified ? MessageBarTone::Success : MessageBarTone::Attention;
    item.durationMs = kNoticeMs;
    const StaffMember* person = staffMember(staff, id);
    if (person && openPersonSales) {
        item.actionText = zamo::tr("See sales");
        item.action = [open = std::move(openPersonSales), record = person->record] {
            open(record);
        };
    }
    return item;
}

}  // namespace zamo
