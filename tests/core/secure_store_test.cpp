// The system keychain behind a session bus that accepts connections and never answers: each
// call gives up within its limit while the interface thread goes on, answers "nothing", and
// the person is told once.
#include "core/platform/secure_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/wait.h"

using namespace zamo;

namespace {

// A stand-in for the session bus that takes every connection and reads what the client sends,
// but never says a word back: the client waits for the greeting of its login for ever.
class SilentBus {
public:
    SilentBus() {
        server_.listen(dir_.filePath(QStringLiteral("bus")));
        QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
            while (QLocalSocket* client = server_.nextPendingConnection()) {
                ++connections;
                QObject::connect(client, &QLocalSocket::readyRead, client,
                                 [client] { client->readAll(); });
            }
        });
    }
    QByteArray address() const {
        return "unix:path=" + QFile::encodeName(server_.fullServerName());
    }
    bool listening() const { return server_.isListening(); }
    // The bus goes away: every client sees its connection end.
    void close() {
        for (QLocalSocket* client : server_.findChildren<QLocalSocket*>()) client->abort();
        server_.close();
    }
    int connections = 0;

private:
    QTemporaryDir dir_;
    QLocalServer server_;
};

}  // namespace

class SecureStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(bus_.listening());
        // The bus is read once per process, at the first call; no desktop, so the keychain
        // looks for its service on the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.address());
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("DESKTOP_SESSION");
        qunsetenv("KDE_FULL_SESSION");
        qunsetenv("KDE_SESSION_VERSION");
    }

    void aBusThatNeverAnswersCostsOneLimitAndOneNotice() {
        KeychainSecureStore store;
        store.limit = std::chrono::milliseconds(300);
        int ticks = 0;
        QTimer interfaceWork;
        connect(&interfaceWork, &QTimer::timeout, [&ticks] { ++ticks; });
        interfaceWork.start(10);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(test::wait(store.read(QStringLiteral("zamoOwnerDeviceKey"))), std::nullopt);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(bus_.connections >= 1);  // the call did reach the silent bus
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));  // the interface went on
        QVERIFY(store.takeUnansweredNotice());
        QVERIFY(!store.takeUnansweredNotice());

        // While the first call hangs, the next ones answer at once rather than each waiting
        // out the limit again (the till login page asks at every load), and tell nobody again.
        clock.restart();
        QCOMPARE(test::wait(store.write(QStringLiteral("staffToken"), QStringLiteral("t"))), false);
        QCOMPARE(test::wait(store.read(QStringLiteral("zamoOwnerDeviceKey"))), std::nullopt);
        QVERIFY2(clock.elapsed() < 300, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!store.takeUnansweredNotice());

        // Once the bus is gone the hanging call ends, and so can the store's thread.
        bus_.close();
    }

private:
    SilentBus bus_;
};

QTEST_GUILESS_MAIN(SecureStoreTest)
#include "secure_store_test.moc"
