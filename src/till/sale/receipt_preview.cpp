/*
 * Asks the server about a scanned receipt and turns its JSON answer into the words and tone of a
 * preview card. requestReceiptPreview ends in a preview, a refusal or a plain failure; the other
 * functions read the preview object and keep no state. An unreachable server is turned into a
 * preview with its own status, so the card handles it like an answer.
 */
#include "till/sale/receipt_preview.h"

#include <QRegularExpression>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"

namespace zamo {

namespace {

const QString kStatus = QStringLiteral("status");
const QString kAmount = QStringLiteral("amount_santim");

}  // namespace

QString receiptKindLabel(const QString& receipt) {
    // CBE's references are FT and ten capitals or digits; a lower-case "ft…" is no reference.
    static const QRegularExpression cbeReference(QStringLiteral("FT[0-9A-Z]{10}"));
    // The pattern has no anchors, so a reference inside a link or a whole SMS counts too.
    if (receipt.toLower().contains(QLatin1String("cbe")) || receipt.contains(cbeReference))
        return zamo::tr("CBE receipt");
    return zamo::tr("Telebirr receipt");
}

PreviewTone previewTone(const QJsonObject& preview) {
    const QString status = preview.value(kStatus).toString();
    if (status == QLatin1String("used")) return PreviewTone::Used;
    if (status == QLatin1String("problem")) return PreviewTone::Problem;
    // A missing or non-string status reads as empty text and ends here as well.
    return PreviewTone::Accent;
}

bool previewIsUsed(const QJsonObject& preview) {
    return preview.value(kStatus).toString() == QLatin1String("used");
}

std::optional<qint64> previewAmount(const QJsonObject& preview) {
    const QJsonValue v = preview.value(kAmount);
    // Absent and null mean no amount, which differs from 0: a zero amount is still shown and
    // compared with the bill.
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    return intOf(preview, kAmount);
}

QJsonObject offlinePreview() {
    return QJsonObject{{kStatus, QStringLiteral("offline")}};
}

PreviewCardText previewCardText(const QJsonObject& preview, qint64 bill, const QDateTime& now) {
    PreviewCardText out;
    const QString status = preview.value(kStatus).toString();
    const std::optional<qint64> amount = previewAmount(preview);
    if (amount) out.amount = formatSantim(*amount);

    // Gives empty text for an absent field or one that is no string, so the checks below simply
    // leave that line out.
    const auto text = [&](const char* key) { return preview.value(QLatin1String(key)).toString(); };
    if (!text("payer_name").isEmpty())
        out.details << zamo::tr("From {name}", {{"name", text("payer_name")}});
    if (!text("receiver_name").isEmpty())
        out.details << zamo::tr("To {name}", {{"name", text("receiver_name")}});
    // Empty or malformed text gives an invalid time and no line. A time with an offset is moved to
    // the till's zone before the day is worked out: 22:30Z at UTC+3 reads 01:30 on the next day.
    const QDateTime paidAt = QDateTime::fromString(text("txn_time"), Qt::ISODate);
    if (paidAt.isValid())
        out.details << formatRelativeDay(paidAt.toLocalTime(), now) + u' ' +
                           formatTimeOfDay(paidAt.toLocalTime());
    if (!text("reference").isEmpty()) {
        const QString provider =
            text("provider") == QLatin1String("cbe") ? zamo::tr("CBE") : zamo::tr("Telebirr");
        out.details << provider + QStringLiteral(" · ") + text("reference");
    }

    // A status outside this chain, "problem" among them, leaves the message empty; the warnings
    // below are added whatever the status.
    if (status == QLatin1String("used"))
        out.message = zamo::tr("Already used on sale #{id}. It cannot be used again.",
                               {{"id", intOf(preview, QStringLiteral("sale_id"))}});
    // clang-format off
    else if (status == QLatin1String("in_inbox"))
        out.message = zamo::tr("This payment already reached the shop phone. Pick the person and service, then Save.");
    else if (status == QLatin1String("waiting_sms"))
        out.message = zamo::tr("Not on the shop phone yet. You can save now: it is confirmed when the SMS arrives.");
    else if (status == QLatin1String("offline"))
        out.message = zamo::tr("No internet: the receipt is checked when you save.");
    // clang-format on

    for (const QJsonValue& w : preview.value(QStringLiteral("warnings")).toArray())
        if (!w.toString().isEmpty()) out.warnings << QStringLiteral("⚠ ") + w.toString();

    // Needs an amount, a bill above 0 and a receipt still free to use. In santim, a bill of 50000
    // with 45000 paid is short by 5000; with 52000 the tip is 2000; with exactly 50000 it is not
    // short and the tip is 0.
    if (amount && bill > 0 && status != QLatin1String("used")) {
        out.billShort = *amount < bill;
        out.billLine =
            out.billShort
                ? zamo::tr("Paid {short} less than the bill",
                           {{"short", formatSantim(bill - *amount)}})
                : zamo::tr("Bill {bill} · tip {tip}",
                           {{"bill", formatSantim(bill)}, {"tip", formatSantim(*amount - bill)}});
    }
    return out;
}

// The receipt is taken by value because the coroutine keeps its own copy in its frame, which a
// reference to a caller's temporary would not survive across the co_await.
QCoro::Task<PreviewOutcome> requestReceiptPreview(QString receipt) {
    PreviewOutcome out;
    QJsonObject body;
    body.insert(QStringLiteral("scan"), receipt);
    try {
        const QJsonValue reply = co_await api().apiPost(QStringLiteral("/scan/preview"), body);
        // A reply that is no object leaves the outcome at its default, Failed.
        if (reply.isObject()) {
            out.kind = PreviewOutcome::Kind::Preview;
            out.preview = reply.toObject();
        }
    } catch (const ApiError& e) {
        // Status 0 means no answer came, so the scan is kept with the offline preview instead of
        // being dropped as refused.
        if (e.status == 0) {
            out.kind = PreviewOutcome::Kind::Preview;
            out.preview = offlinePreview();
        } else {
            out.kind = PreviewOutcome::Kind::Refused;
            out.message = e.message;
        }
    } catch (const std::exception&) {
        // An unreadable reply: the receipt is checked at the save instead.
    }
    co_return out;
}

}  // namespace zamo
