/*
 * Describes staff identity papers (kinds, labels, row texts, upload body) and sends the panel's
 * requests. The other functions only shape data; papersRequest alone talks to the network,
 * choosing between the operators' client and the shop's API by the console flag of its base. A
 * list reply goes through papersOf and then papersOfKind to fill one card.
 */
#include "staff/team/staff_papers.h"

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"

namespace zamo {

const QStringList& staffPaperKinds() {
    static const QStringList kinds{QStringLiteral("kebele_id"), QStringLiteral("fayda_id"),
                                   QStringLiteral("guarantor"), QStringLiteral("other")};
    return kinds;
}

QString paperKindLabel(const QString& kind) {
    if (kind == u"kebele_id") return zamo::tr("Kebele ID");
    if (kind == u"fayda_id") return zamo::tr("Fayda national ID");
    if (kind == u"guarantor") return zamo::tr("Guarantor signed paper (ተያዥ)");
    return zamo::tr("Other paper");
}

bool isPdfPaper(const StaffPaper& paper) {
    // A paper without a `mime`, or with any other one, counts as a picture.
    return textOf(paper, QStringLiteral("mime")) == u"application/pdf";
}

QList<StaffPaper> papersOfKind(const QList<StaffPaper>& papers, const QString& kind) {
    QList<StaffPaper> out;
    for (const StaffPaper& p : papers)
        if (textOf(p, QStringLiteral("kind")) == kind) out << p;
    return out;
}

QString paperRowText(const StaffPaper& paper) {
    QStringList parts{textOf(paper, QStringLiteral("uploaded_at")).replace(u'T', u' ')};
    const QJsonValue number = paper.value(QStringLiteral("number"));
    if (!number.isNull() && !number.isUndefined())
        parts << zamo::tr("No.") + u' ' + number.toString();
    const QJsonValue note = paper.value(QStringLiteral("note"));
    if (!note.isNull() && !note.isUndefined()) parts << note.toString();
    return parts.join(QStringLiteral(" · "));
}

QJsonObject newPaperBody(const QString& kind, const QString& number, const QString& note,
                         const QByteArray& bytes) {
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
    return QJsonObject{{"kind", kind},
                       {"number", kind == u"guarantor" ? QString() : number.trimmed()},
                       {"note", note.trimmed()},
                       {"file_base64", QString::fromLatin1(bytes.toBase64())}};
}

// The arguments are taken by value so that they live in the coroutine while it waits for the
// reply.
QCoro::Task<QJsonValue> papersRequest(PapersBase base, QString method, QString path,
                                      QJsonObject body) {
    if (base.console) {
        // The prefix is cut and then put in front again, so "/admin/api/agents/7/documents" and
        // "/agents/7/documents" both go out with it once.
        static const QString admin = QStringLiteral("/admin/api");
        const qsizetype at = path.indexOf(admin);
        if (at >= 0) path.remove(at, admin.size());
        co_return co_await api().consoleRequest(method, admin + path, body);
    }
    // Stands after the console branch, so it binds only the owner's route, and before the calls,
    // so nothing is sent when it throws.
    if (api().inSupportVisit())
        throw ApiError(zamo::tr("Staff papers are kept for the owner only"), 403);
    // Methods are compared exactly, in capitals; the body is dropped for GET and DELETE.
    if (method == u"GET") co_return co_await api().apiGet(path);
    if (method == u"DELETE") co_return co_await api().apiDelete(path);
    co_return co_await api().apiPost(path, body);
}

QList<StaffPaper> papersOf(const QJsonValue& reply) {
    return objectsOf(reply.toObject().value(QStringLiteral("documents")));
}

}  // namespace zamo
