#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace zamo {

// One identity paper as the server lists it under `documents`: `id`, `kind`, `number` (text or
// null), `note` (text or null), `mime` ("application/pdf" for a PDF, a picture otherwise) and
// `uploaded_at`.
using StaffPaper = QJsonObject;

// The largest paper the server keeps; a bigger file is refused before it is read.
inline constexpr qint64 maxPaperBytes = 10 * 1024 * 1024;

// Where a person's papers live: the owner's "/employees/{id}/documents", or the operator
// console's "/admin/api/agents/{id}/documents" with the console flag, whose requests go
// through the operators' client and token.
struct PapersBase {
    QString path;
    bool console = false;
};

// kebele_id, fayda_id, guarantor, other: the kinds in the order the panel shows them.
const QStringList& staffPaperKinds();
// "Kebele ID", "Fayda national ID", "Guarantor signed paper (ተያዥ)", "Other paper" (any other).
QString paperKindLabel(const QString& kind);
bool isPdfPaper(const StaffPaper& paper);
// The papers of one kind, in list order.
QList<StaffPaper> papersOfKind(const QList<StaffPaper>& papers, const QString& kind);
// "2026-01-02 10:00:00 · No. AA-1 · front side": when, the number and the note, as there are.
QString paperRowText(const StaffPaper& paper);
// POST {kind, number, note, file_base64}: both texts trimmed; a guarantor paper has no number.
QJsonObject newPaperBody(const QString& kind, const QString& number, const QString& note,
                         const QByteArray& bytes);

// One request of the panel. The owner's go to the API (GET, DELETE, anything else a POST with
// the body), and are refused while a support agent works in the shop: papers are the owner's
// alone. The console's lose their "/admin/api" and go through the operators' client, which puts
// it back.
QCoro::Task<QJsonValue> papersRequest(PapersBase base, QString method, QString path,
                                      QJsonObject body = {});
// The list of a reply's `documents`.
QList<StaffPaper> papersOf(const QJsonValue& reply);

}  // namespace zamo
