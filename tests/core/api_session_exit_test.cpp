// The end of the process with a home shell closed while its loads still ran. The shared
// session's network manager keeps those requests on a thread of Qt's own; the session has to
// end with the application object, or that thread is torn down after Qt's own teardown (a
// crash on quit that came and went with timing). Its own main: the check runs once the
// application object is gone.
#include <QApplication>
#include <QJsonArray>
#include <QPointer>
#include <QTest>
#include <cstdio>
#include <memory>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/shell/home/owner_home.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/settings_sandbox.h"

using namespace zamo;
using test::FakeReply;

int main(int argc, char** argv) {
    QPointer<ApiSession> session;
    {
        QApplication app(argc, argv);
        const auto sandbox = test::freshDevice();
        setAppLanguage("en");
        auto server = std::make_unique<test::FakeServer>();
        test::signInOwner(*server, std::chrono::milliseconds(12000));
        // Nothing is answered before the end.
        server->onAny("GET", "/", FakeReply::json(200, QJsonArray{}).withDelay(60000));
        session = &api();

        auto* home = new OwnerHome;
        home->show();
        if (!QTest::qWaitFor([&] { return server->count("GET", "/shop") > 0; })) {
            std::fputs("FAIL: the shell asked nothing of the server\n", stderr);
            return 1;
        }
        delete home;
        server.reset();
        if (!session) {
            std::fputs("FAIL: the session ended before the application object\n", stderr);
            return 1;
        }
    }
    if (session) {
        std::fputs("FAIL: the shared session outlived the application object\n", stderr);
        return 1;
    }
    std::puts("PASS: the shared session ended with the application object");
    return 0;
}
