// A till against the real local server with its demo shop: connect, a cashier's PIN login,
// a restart with the server gone and the same cashier let in offline, then the server back
// and the owed login sent with the next request.
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/startup/start_app.h"
#include "signin/till/staff_login.h"
#include "signin/till/till_connection.h"
#include "signin_fixture.h"
#include "support/local_server_fixture.h"

using namespace zamo;

class TillEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cashierLogsInOfflineAfterARestartAndTheLoginIsSentLater() {
        QTemporaryDir data;
        test::SigninFixture till;  // its own settings file, session and secure store
        const QString settingsFile = till.sandbox->settingsFile();

        test::LocalServerProcess server;
        QVERIFY(server.start(data.path(), 0, true));
        const QString printed = server.log();
        const auto owner = QRegularExpression("phone (\\S+), password (\\S+)").match(printed);
        const auto cashier =
            QRegularExpression("  (.+) \\(cashier\\): PIN (\\d{4})").match(printed);
        QVERIFY2(owner.hasMatch() && cashier.hasMatch(), qPrintable(printed));
        const QString name = cashier.captured(1);
        const QString pin = cashier.captured(2);

        // Connect the till as the owner would at set-up.
        ApiSession::resetInstance();
        test::wait(connectThisPhone(server.url(), owner.captured(1), owner.captured(2)));
        QVERIFY(api().signIn().shopId);
        QVERIFY(!api().signIn().token);

        // The cashier logs in by PIN.
        const QList<QJsonObject> people = test::wait(loadCashierList());
        qint64 id = 0;
        for (const QJsonObject& p : tillCashiers(people, loadTillLoginUsage()))
            if (p["name"].toString() == name) id = p["id"].toInteger();
        QVERIFY(id != 0);
        test::wait(staffPinLogin(id, name, pin));
        QVERIFY(api().signIn().token);
        QCOMPARE(api().signIn().role, QStringLiteral("cashier"));

        // The app is closed, the internet goes, the app starts again.
        const quint16 port = server.port();
        server.stop();
        ApiSession::resetInstance();
        SettingsStore::useFile(settingsFile);
        test::wait(restoreSignIn(api()));
        QCOMPARE(api().signIn().baseUrl, server.url());
        QVERIFY(!api().signIn().token);

        const QList<QJsonObject> copy = test::wait(loadCashierList());
        QVERIFY(api().signIn().loginListOffline);
        QCOMPARE(copy.size(), people.size());
        test::wait(staffPinLogin(id, name, pin));
        QVERIFY(api().signIn().offlineSignedIn);
        QVERIFY(api().signIn().pendingLogin);
        QCOMPARE(api().signIn().displayName, name);
        QCOMPARE(api().signIn().role, QStringLiteral("cashier"));

        // The internet is back: the next request first sends the owed login.
        test::LocalServerProcess again;
        QVERIFY(again.start(data.path(), port, false));
        test::wait(
            api().apiGet(QStringLiteral("/staff/login-list/%1").arg(*api().signIn().shopId)));
        QVERIFY(api().signIn().token);
        QVERIFY(!api().signIn().offlineSignedIn);
        QVERIFY(!api().signIn().pendingLogin);
        QTRY_VERIFY(again.log().contains("GET /staff/login-list/"));
        const QString log = again.log();
        const qsizetype login = log.indexOf("POST /auth/staff/login 200");
        QVERIFY2(login >= 0, qPrintable(log));
        QVERIFY(login < log.indexOf("GET /staff/login-list/"));
        // Nothing secret reached the till's settings or the server's log of requests.
        QVERIFY(!till.settingsText().contains(*api().signIn().token));
        QVERIFY(!log.contains(pin));
        again.stop();
    }
};

QTEST_GUILESS_MAIN(TillEndToEndTest)
#include "till_end_to_end_test.moc"
