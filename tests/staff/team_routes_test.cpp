// The team's routes on the local server: who may do what, a person added with a PIN that works
// at the till and changed so the old one no longer does, a person with sales turned off instead
// of deleted, the photo, the papers with their checks, file and link, and the feedback.
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "../localserver/route_call.h"
#include "http/http_request.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

namespace {

// A real 4 by 3 picture, encoded in memory, so that a check which looks past the PNG signature
// still accepts it. Each call encodes the same pixels, which lets the paper test compare a
// downloaded body with a fresh png().
QByteArray png() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(0xff2080c0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString base64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

// Carries a PDF header and trailer but no pages, which is enough for the server to store it as
// application/pdf. The size test pads the same bytes, so that its file is refused for length and
// not for type.
const QByteArray kPdf("%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");

}  // namespace

// Qt Test runs init() before and cleanup() after every test function and every data row, so each
// row has a server started for it alone. The helpers sit under plain private, not under the slots,
// or Qt would run those without parameters as tests.
class TeamRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order matters: the tokens come from a running server, and personNamed() filters by
    // shop_, so shop_ has to be set before yonas_ is looked up.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        const zamo::test::DemoTokens tokens = zamo::test::demoTokens(server_);
        shop_ = tokens.shop;
        owner_ = tokens.owner;
        cashier_ = tokens.cashier;
        yonas_ = personNamed("Yonas Bekele");
    }
    void cleanup() { server_.stop(); }

    // Each row is a path template that the test fills in. Reading feedback is the one route here
    // that a cashier may use; the other nine must answer 403.
    void rolesAndOtherShops_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("cashierMay");
        QTest::newRow("edit") << "PATCH"
                              << "/employees/{id}" << false;
        QTest::newRow("delete") << "DELETE"
                                << "/employees/{id}" << false;
        QTest::newRow("photo") << "POST"
                               << "/employees/{id}/photo" << false;
        QTest::newRow("papers read") << "GET"
                                     << "/employees/{id}/documents" << false;
        QTest::newRow("paper add") << "POST"
                                   << "/employees/{id}/documents" << false;
        QTest::newRow("paper file") << "GET"
                                    << "/employees/{id}/documents/{doc}/file" << false;
        QTest::newRow("paper link") << "POST"
                                    << "/employees/{id}/documents/{doc}/link" << false;
        QTest::newRow("paper remove") << "DELETE"
                                      << "/employees/{id}/documents/{doc}" << false;
        QTest::newRow("feedback give") << "POST"
                                       << "/employees/{id}/reviews" << false;
        QTest::newRow("feedback read") << "GET"
                                       << "/employees/{id}/reviews" << true;
    }
    void rolesAndOtherShops() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(bool, cashierMay);
        // A paper that belongs to the person in the path, so that a cashier's 403 on the paper
        // routes is about the role. With no paper at all MIN gives NULL, which reads as 0.
        const qint64 doc =
            server_->db()
                .scalar("SELECT MIN(id) FROM employee_documents WHERE employee_id = ?", {yonas_})
                .toLongLong();
        // For person 7 and paper 3, "/employees/{id}/documents/{doc}/file" becomes
        // "/employees/7/documents/3/file". replace() changes its string in place, so it works on a
        // copy and the template stays whole for the next person. The local path hides the path()
        // helper within this test.
        const auto at = [&](qint64 person) {
            return QString(path)
                .replace("{id}", QString::number(person))
                .replace("{doc}", QString::number(doc));
        };
        QCOMPARE(call(method, at(yonas_), {}, {}).status, 401);
        const int cashier = call(method, at(yonas_), {}, cashier_).status;
        // The status goes into the message because QVERIFY2 alone would report only that the
        // condition was false.
        QVERIFY2(cashierMay ? cashier == 200 : cashier == 403,
                 qPrintable(QString::number(cashier)));
        const qint64 other =
            server_->db()
                .scalar("SELECT MIN(id) FROM employees WHERE shop_id <> ?", {shop_})
                .toLongLong();
        // A person of another shop is answered like one who does not exist, so the owner learns
        // nothing from the status. The 404 must also come before the checks of the body: {"name":
        // "X"} holds neither a photo nor stars, and still no 422 is expected.
        QCOMPARE(call(method, at(other), {{"name", "X"}}, owner_).status, 404);
        // An id is plain decimal digits. A parser that accepts a hexadecimal prefix would read
        // "0x1" as person 1 and answer for them.
        QCOMPARE(
            call(method, QString(path).replace("{id}", "0x1").replace("{doc}", "1"), {}, owner_)
                .status,
            404);
    }

    // The PIN shown once works at the till; a changed PIN ends the old sessions and the old
    // PIN is refused.
    void aNewCashiersPinLogsInAndAChangedOneEndsTheOld() {
        // No PIN is given here, so the server has to make one. The spaces around the name and the
        // commission for a cashier are there to be corrected by the server, not refused.
        const Reply added = call("POST", "/employees",
                                 {{"name", "  Lidya  "},
                                  {"phone", QJsonValue()},
                                  {"role", "cashier"},
                                  {"commission_pct", 40}},
                                 owner_);
        QCOMPARE(added.status, 200);
        const QJsonObject person = added.object();
        QCOMPARE(person["name"].toString(), QString("Lidya"));
        QCOMPARE(person["commission_pct"].toInt(), 0);  // a cashier earns none
        const QString pin = person["pin"].toString();
        QCOMPARE(pin.size(), 4);
        const qint64 id = person["id"].toInteger();
        const QString token = login(id, pin);
        QVERIFY(!token.isEmpty());
        // The PIN is in the reply to the add and nowhere in the list that is read afterwards.
        QVERIFY(!listed(id).contains("pin"));

        // The generated PIN could happen to be "4321", and setting it again would leave the old
        // PIN valid. In that one case "4322" is used, so next always differs from pin.
        const QString next = pin == "4321" ? "4322" : "4321";
        // The role in this body is ignored, not refused: the reply is 200 and the person is still
        // a cashier.
        const Reply changed =
            call("PATCH", path(id), {{"new_pin", next}, {"role", "barber"}}, owner_);
        QCOMPARE(changed.status, 200);
        QVERIFY(!changed.object().contains("pin"));
        QCOMPARE(changed.object()["role"].toString(), QString("cashier"));
        // A cashier may read feedback, so a 401 here can only mean that the session is over; a
        // missing right would give 403.
        QCOMPARE(call("GET", "/employees/" + QString::number(id) + "/reviews", {}, token).status,
                 401);
        QVERIFY(login(id, pin).isEmpty());
        QVERIFY(!login(id, next).isEmpty());
    }

    void pinsAreUniqueInTheShop() {
        // A PIN sent under "pin" is used as given and comes back in the reply, where the test
        // above had one generated.
        const Reply first = call("POST", "/employees",
                                 {{"name", "A"}, {"role", "barber"}, {"pin", "2468"}}, owner_);
        QCOMPARE(first.status, 200);
        QCOMPARE(first.object()["pin"].toString(), QString("2468"));
        // The clash is refused both when a person is added and when an existing person's PIN is
        // changed.
        QCOMPARE(
            call("POST", "/employees", {{"name", "B"}, {"role", "barber"}, {"pin", "2468"}}, owner_)
                .status,
            409);
        QCOMPARE(call("PATCH", path(yonas_), {{"new_pin", "2468"}}, owner_).status, 409);
        // The person's own PIN set again is no clash.
        QCOMPARE(
            call("PATCH", path(first.object()["id"].toInteger()), {{"new_pin", "2468"}}, owner_)
                .status,
            200);
    }

    // Each body has a single fault and is otherwise acceptable, so the 422 can be traced to it.
    // Values are not bent into shape: 2.5 is not rounded and the text "false" is not taken as a
    // boolean. 101 and -1 lie just outside a commission of 0 to 100.
    void refusedBodies_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("no name") << "POST" << QJsonObject{{"name", " "}, {"role", "barber"}};
        QTest::newRow("bad role") << "POST" << QJsonObject{{"name", "X"}, {"role", "owner"}};
        QTest::newRow("commission 101")
            << "POST" << QJsonObject{{"name", "X"}, {"role", "barber"}, {"commission_pct", 101}};
        QTest::newRow("commission a fraction")
            << "POST" << QJsonObject{{"name", "X"}, {"role", "barber"}, {"commission_pct", 2.5}};
        QTest::newRow("three-digit PIN")
            << "POST" << QJsonObject{{"name", "X"}, {"role", "barber"}, {"pin", "123"}};
        QTest::newRow("PIN with a letter") << "PATCH" << QJsonObject{{"new_pin", "12a4"}};
        QTest::newRow("active as text") << "PATCH" << QJsonObject{{"active", "false"}};
        QTest::newRow("negative commission") << "PATCH" << QJsonObject{{"commission_pct", -1}};
    }
    void refusedBodies() {
        QFETCH(QString, method);
        QFETCH(QJsonObject, body);
        // Counted before and after, because a refusal that came only after the insert would have
        // the right status and still leave a person behind.
        const int before = int(count("SELECT COUNT(*) FROM employees"));
        QCOMPARE(call(method, method == "POST" ? "/employees" : path(yonas_), body, owner_).status,
                 422);
        QCOMPARE(int(count("SELECT COUNT(*) FROM employees")), before);
    }

    // A lost reply and a second tap make one person; the kept reply holds no PIN.
    void aRepeatedAddMakesOnePerson() {
        const QJsonObject body{{"name", "Meseret"}, {"role", "barber"}, {"commission_pct", 25}};
        const int before = int(count("SELECT COUNT(*) FROM employees"));
        const QJsonObject first = keyed(body, "k-0001");
        // The same key with the same body is what the server sees when a reply is lost and the
        // request is sent again.
        const QJsonObject again = keyed(body, "k-0001");
        QCOMPARE(again["id"], first["id"]);
        QCOMPARE(int(count("SELECT COUNT(*) FROM employees")), before + 1);
        // The kept reply has no PIN to repeat, so the second answer needs one from elsewhere. The
        // test asks for four digits that work, not for the same PIN as the first time.
        QCOMPARE(again["pin"].toString().size(), 4);
        // The PIN of the second reply is the one in force.
        QVERIFY(!login(again["id"].toInteger(), again["pin"].toString()).isEmpty());
        // The pattern includes the quotes of the JSON key, so the letters "pin" inside a name or a
        // note would not count.
        QCOMPARE(count("SELECT COUNT(*) FROM kept_replies WHERE body LIKE '%\"pin\"%'"), 0);
    }

    void aPersonWithSalesIsTurnedOffNotDeleted() {
        // The rest of the test depends on this: without sales the delete would remove the person
        // altogether.
        QVERIFY(count("SELECT COUNT(*) FROM sales WHERE employee_id = " + QString::number(yonas_)) >
                0);
        const Reply r = call("DELETE", path(yonas_), {}, owner_);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object()["deleted"].toBool(), false);
        QCOMPARE(listed(yonas_)["active"].toBool(), false);
        // Their sales still count in the reports.
        QVERIFY(count("SELECT COUNT(*) FROM sales WHERE employee_id = " + QString::number(yonas_)) >
                0);

        const qint64 fresh =
            call("POST", "/employees", {{"name", "Temp"}, {"role", "cashier"}}, owner_)
                .object()["id"]
                .toInteger();
        // Feedback alone must not hold back a delete. The rating gives this person a row that
        // refers to them, and they are still removed, since they have no sales.
        call("POST", path(fresh) + "/reviews", {{"stars", 4}}, owner_);
        const Reply gone = call("DELETE", path(fresh), {}, owner_);
        QCOMPARE(gone.object()["deleted"].toBool(), true);
        QVERIFY(listed(fresh).isEmpty());
    }

    void aPhotoIsCheckedAndReplacesTheOld() {
        // The text starts with a GIF signature, so it is refused although it looks like an image.
        const Reply bad =
            call("POST", path(yonas_) + "/photo", {{"image_base64", base64("GIF89a....")}}, owner_);
        QCOMPARE(bad.status, 422);
        const Reply r =
            call("POST", path(yonas_) + "/photo", {{"image_base64", base64(png())}}, owner_);
        QCOMPARE(r.status, 200);
        const QString url = r.object()["photo_url"].toString();
        QVERIFY(url.startsWith("/photos/"));
        // The list must hand out the address from the reply, or screens that read the list would
        // go on showing the old photo.
        QCOMPARE(listed(yonas_)["photo_url"].toString(), url);
    }

    // A paper uploaded, read back, opened through a link and removed; its file is never one
    // of the public photos.
    void aPaperUploadedOpenedAndRemoved() {
        const QString base = path(yonas_) + "/documents";
        // The person may already have papers in the demo data, so the test counts from what is
        // there. A new paper is added at the end of the list, which is why last() finds it.
        const int before = call("GET", base, {}, owner_).object()["documents"].toArray().size();
        Reply r = call("POST", base,
                       {{"kind", "guarantor"},
                        {"number", ""},
                        {"note", "Abebe, 0911"},
                        {"file_base64", base64(png())}},
                       owner_);
        QCOMPARE(r.status, 200);
        QJsonArray docs = r.object()["documents"].toArray();
        QCOMPARE(docs.size(), before + 1);
        const QJsonObject picture = docs.last().toObject();
        QCOMPARE(picture["kind"].toString(), QString("guarantor"));
        // An empty number is kept as null, so "not given" has a single form.
        QVERIFY(picture["number"].isNull());
        QCOMPARE(picture["note"].toString(), QString("Abebe, 0911"));
        QCOMPARE(picture["mime"].toString(), QString("image/png"));
        const QString file = base + "/" + QString::number(picture["id"].toInteger());
        const zamo::http::HttpResponse bytes = raw("GET", file + "/file", owner_);
        QCOMPARE(bytes.status, 200);
        QCOMPARE(bytes.body, png());
        QCOMPARE(raw("GET", file + "/file", {}).status, 401);
        // Only the PDF below gets a link; for a picture the request is refused, and its bytes are
        // read through the file route.
        QCOMPARE(call("POST", file + "/link", {}, owner_).status, 422);

        r = call("POST", base, {{"kind", "other"}, {"file_base64", base64(kPdf)}}, owner_);
        const QJsonObject pdf = r.object()["documents"].toArray().last().toObject();
        QCOMPARE(pdf["mime"].toString(), QString("application/pdf"));
        const QString link =
            call("POST", base + "/" + QString::number(pdf["id"].toInteger()) + "/link", {}, owner_)
                .object()["url"]
                .toString();
        QVERIFY(link.startsWith("/files/"));
        // No token is sent: the link by itself opens the file, unlike the file route above, which
        // answers 401 without one.
        QCOMPARE(raw("GET", link, {}).body, kPdf);

        r = call("DELETE", file, {}, owner_);
        docs = r.object()["documents"].toArray();
        // Two papers were added and one removed, so one more than at the start is left: the PDF.
        QCOMPARE(docs.size(), before + 1);
        QCOMPARE(raw("GET", file + "/file", owner_).status, 404);
    }

    void paperRefusals_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown kind")
            << QJsonObject{{"kind", "passport"}, {"file_base64", base64(png())}} << 422;
        // All eight bytes of the PNG signature are right and the rest is HTML, so a check of the
        // signature alone would let it through. The length is passed to keep exactly those bytes.
        QTest::newRow("a page behind a PNG signature")
            << QJsonObject{{"kind", "other"},
                           {"file_base64", base64(QByteArray("\x89PNG\r\n\x1a\n", 8) + "<html>")}}
            << 422;
        QTest::newRow("a text file")
            << QJsonObject{{"kind", "other"}, {"file_base64", base64("hello")}} << 422;
        QTest::newRow("no file") << QJsonObject{{"kind", "other"}} << 422;
        // The padding alone is 10 MB, so the PDF text in front takes the decoded file just over
        // the limit. Size has its own status, 413, while faults of kind or content give 422.
        QTest::newRow("over 10 MB")
            << QJsonObject{{"kind", "other"},
                           {"file_base64", base64(kPdf + QByteArray(10 * 1024 * 1024, ' '))}}
            << 413;
    }
    void paperRefusals() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        const qint64 before = count("SELECT COUNT(*) FROM employee_documents");
        QCOMPARE(call("POST", path(yonas_) + "/documents", body, owner_).status, status);
        QCOMPARE(count("SELECT COUNT(*) FROM employee_documents"), before);
    }

    void feedbackIsListedNewestFirst() {
        // 0 and 6 are the nearest values outside the allowed one to five stars.
        QCOMPARE(call("POST", path(yonas_) + "/reviews", {{"stars", 0}}, owner_).status, 422);
        QCOMPARE(call("POST", path(yonas_) + "/reviews", {{"stars", 6}}, owner_).status, 422);
        QCOMPARE(call("POST", path(yonas_) + "/reviews", {{"stars", 3}, {"note", " Late "}}, owner_)
                     .status,
                 200);
        const QJsonArray list = call("GET", path(yonas_) + "/reviews", {}, owner_).array();
        QCOMPARE(list.first().toObject()["stars"].toInt(), 3);
        QCOMPARE(list.first().toObject()["note"].toString(), QString("Late"));
    }

private:
    QString path(qint64 id) const { return "/employees/" + QString::number(id); }
    // An empty body on GET or DELETE is sent as no body at all, while POST and PATCH always carry
    // a JSON object, even an empty one.
    Reply call(const QString& method, const QString& p, const QJsonObject& body,
               const QString& token) {
        return zamo::test::callRoute(*server_, method, p,
                                     body.isEmpty() && method != "POST" && method != "PATCH"
                                         ? QByteArray()
                                         : zamo::test::jsonBytes(body),
                                     token);
    }
    // Gives the response as it is, for bodies that are file bytes and not JSON. With an empty
    // token the header is left out altogether, so the request is that of someone not signed in.
    zamo::http::HttpResponse raw(const QString& method, const QString& p, const QString& token) {
        zamo::http::HttpRequest request;
        request.method = method;
        request.path = request.rawPath = p;
        if (!token.isEmpty())
            request.headers.append({"Authorization", ("Bearer " + token).toUtf8()});
        return server_->handle(request);
    }
    // Builds the request by hand because call() has no place for the Idempotency-Key header. Only
    // the body comes back, so a refusal shows up as missing fields.
    QJsonObject keyed(const QJsonObject& body, const QByteArray& key) {
        zamo::http::HttpRequest request;
        request.method = "POST";
        request.path = request.rawPath = "/employees";
        request.body = zamo::test::jsonBytes(body);
        request.headers = {{"Authorization", ("Bearer " + owner_).toUtf8()},
                           {"Content-Type", "application/json"},
                           {"Idempotency-Key", key}};
        return QJsonDocument::fromJson(server_->handle(request).body).object();
    }
    // Empty when the login is refused, since the reply then has no token to read.
    QString login(qint64 id, const QString& pin) {
        return call("POST", "/auth/staff/login",
                    {{"shop_id", shop_}, {"employee_id", id}, {"pin", pin}}, {})
            .object()["token"]
            .toString();
    }
    // Reads the list through the route, as the owner would see it, not from the database. A person
    // who is not listed gives an empty object.
    QJsonObject listed(qint64 id) {
        for (const QJsonValue& v : call("GET", "/employees", {}, owner_).array())
            if (v.toObject()["id"].toInteger() == id) return v.toObject();
        return {};
    }
    qint64 personNamed(const QString& name) {
        return server_->db()
            .scalar("SELECT id FROM employees WHERE shop_id = ? AND name = ?", {shop_, name})
            .toLongLong();
    }
    qint64 count(const QString& sql) { return server_->db().scalar(sql).toLongLong(); }

    zamo::test::LocalServerFixture server_;
    qint64 shop_ = 0;
    QString owner_;
    QString cashier_;
    qint64 yonas_ = 0;
};

QTEST_GUILESS_MAIN(TeamRoutesTest)
#include "team_routes_test.moc"
