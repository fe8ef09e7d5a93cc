#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace zamo {

// "CBE receipt" when the text names CBE in any case or holds a CBE reference (FT and ten
// capitals or digits); otherwise "Telebirr receipt".
QString receiptKindLabel(const QString& receipt);

// The colour a preview card takes from its status.
enum class PreviewTone {
    Accent,   // in the shop phone's list, waiting for its SMS, offline, anything unknown
    Used,     // red: the receipt paid for another sale
    Problem,  // orange: the warnings say what is wrong
};
PreviewTone previewTone(const QJsonObject& preview);
bool previewIsUsed(const QJsonObject& preview);
// The amount on the receipt, when the preview has one.
std::optional<qint64> previewAmount(const QJsonObject& preview);
// The preview that stands for "no internet": the server checks the receipt at the save.
QJsonObject offlinePreview();

// What the preview card says, from top to bottom; each part empty when its source is absent.
struct PreviewCardText {
    QString amount;          // the receipt's amount
    QStringList details;     // From, To, when, provider · reference
    QString message;         // what the status means for the cashier
    QStringList warnings;    // "⚠ " and the server's remark
    QString billLine;        // how the amount compares with the bill
    bool billShort = false;  // the amount is below the bill
};
PreviewCardText previewCardText(const QJsonObject& preview, qint64 bill,
                                const QDateTime& now = QDateTime::currentDateTime());

// How POST /scan/preview ended.
struct PreviewOutcome {
    enum class Kind {
        Preview,  // `preview` is the server's check, or offlinePreview() when it cannot be reached
        Refused,  // the server refused the text: `message` says why; the scan is dropped
        Failed,   // anything else: the scan stays without a preview, nothing is said
    };
    Kind kind = Kind::Failed;
    QJsonObject preview;
    QString message;
};
QCoro::Task<PreviewOutcome> requestReceiptPreview(QString receipt);

}  // namespace zamo
