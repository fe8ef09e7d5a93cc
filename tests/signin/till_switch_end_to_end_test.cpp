// A till moved to the owner's other business against the real local server: once the server
// is gone, the till offers neither the cashiers nor the offline logins of the business it
// left.
#include <QTest>

#include "core/shell/home/business_switcher.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "signin/till/owner_login.h"
#include "signin/till/staff_login.h"
#include "signin/till/till_connection.h"
#include "signin_fixture.h"
#include "support/local_server_fixture.h"

using namespace zamo;
using test::failureOf;

class TillSwitchEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theBusinessLeftBehindLetsNobodyInOffline() {
        test::SigninFixture till;  // its own settings file and secure store
        test::LocalServerFixture server;
        QVERIFY2(server.start({.demo = true, .listen = true}), qPrintable(server.error()));
        // The demo draws its secrets afresh; these are known to the test.
        const QString phone = "0911223344", password = "selam1999", pin = "4821";
        const qint64 barbershop = local::demoShopId(*server);
        const qint64 cafe =
            server->db().scalar("SELECT id FROM shops WHERE name = 'Demo Café'").toLongLong();
        QVERIFY(cafe != 0 && cafe != barbershop);
        server->db().exec("UPDATE owners SET password_hash = ?", {server->hashSecret(password)});
        server->db().exec("UPDATE employees SET pin_hash = ? WHERE name = 'Selam Tesfaye'",
                          {server->hashSecret(pin)});

        // Set up on the owner's first business; its cashier logs in once, online.
        ApiSession::resetInstance();
        test::wait(connectThisPhone(server.baseUrl(), phone, password));
        QCOMPARE(api().signIn().shopId, std::optional<qint64>(barbershop));
        qint64 selam = 0;
        for (const QJsonObject& p : test::wait(loadCashierList()))
            if (p["name"].toString() == "Selam Tesfaye") selam = p["id"].toInteger();
        QVERIFY(selam != 0);
        test::wait(staffPinLogin(selam, "Selam Tesfaye", pin));
        QVERIFY(api().signIn().token);
        api().resetSignIn();

        // The owner moves the till to the café and ends the shift.
        test::wait(ownerLogin(phone, password));
        test::wait(switchBusiness(cafe));
        QCOMPARE(api().signIn().shopId, std::optional<qint64>(cafe));
        QCOMPARE(SettingsStore::shared().number(keys::shopId), std::optional<qint64>(cafe));
        api().resetSignIn();

        // The internet goes.
        server.stop();
        const auto list = failureOf(loadCashierList());
        QVERIFY2(list, "the barbershop's cashiers were offered at the café");
        QCOMPARE(list->status, 0);
        QVERIFY(!api().signIn().loginListOffline);

        const auto login = failureOf(staffPinLogin(selam, "Selam Tesfaye", pin));
        QVERIFY2(login, "the barbershop's cashier was let into the café");
        QCOMPARE(login->status, 0);
        QCOMPARE(login->message, offlineLoginProblemMessage(OfflineLoginProblem::notSaved));
        QVERIFY(!api().signIn().offlineSignedIn);
        QVERIFY(!api().signIn().pendingLogin);
    }
};

QTEST_GUILESS_MAIN(TillSwitchEndToEndTest)
#include "till_switch_end_to_end_test.moc"
