// The self-update: which offers count, which addresses may be fetched, and the download
// itself against a loopback server that answers byte for byte as told (with or without a
// length, cut short, stalled), through to the installer's start and the app's end.
#include "core/shell/update/self_update.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QJsonObject>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "core/api/api_session.h"
#include "core/api/sha256_stream.h"
#include "core/api/update_download.h"
#include "core/i18n/translate.h"
#include "core/platform/process_starter.h"
#include "core/ui/message_bar.h"
#include "support/fire_timer.h"
#include "support/fresh_device.h"
#include "support/wait.h"

using namespace zamo;

namespace {

// Answers every GET with `head` and `body` as given; `close` ends the connection after them,
// otherwise it stays open and silent.
class RawServer : public QTcpServer {
public:
    // Goes out with one more "\r\n" after it, which makes the blank line before the body, so each
    // header line in it must end with its own "\r\n".
    QByteArray head;
    QByteArray body;
    // Read when the reply is written, not when the connection comes in, so a test sets it before
    // its download starts.
    bool close = true;
    int requests = 0;
    // Grows over the server's whole life and is not cleared between requests, so a test that looks
    // into it should use a server of its own, as the ones below do.
    QByteArray lastRequest;

    RawServer() {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    lastRequest += s->readAll();
                    // A request may arrive in several pieces; nothing is answered before the blank
                    // line that ends its headers is there.
                    if (!lastRequest.contains("\r\n\r\n")) return;
                    ++requests;
                    s->write(head + "\r\n" + body);
                    // disconnectFromHost() first sends what is still waiting to be written, so the
                    // body goes out whole. For a reply without a length, this end of the
                    // connection is what marks the end of the body.
                    if (close) s->disconnectFromHost();
                });
            }
        });
    }
    // The system picks the port, since listen() names none. The last part of the path matters too:
    // download() and runSelfUpdate() expect the saved file to bear that name.
    QString url() const {
        return QStringLiteral("http://127.0.0.1:%1/zamo-setup.exe").arg(serverPort());
    }
};

// The 32 raw bytes, as UpdateOffer holds them; the server's JSON carries the same digest as 64 hex
// digits, so runSelfUpdate() adds toHex().
QByteArray sha(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Looks in the temp folder shared by the whole computer and counts by name alone, so the count
// means something only after init() has removed what was there before.
QStringList updateFolders() {
    return QDir::temp().entryList({"zamo-update-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

}  // namespace

class SelfUpdateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row, not just each test function. That is why runSelfUpdate() can
    // expect exactly one folder or none at its end. The language is fixed because the texts of the
    // message bar are compared in English, and the base URL because its host is one that updates
    // may come from.
    void init() {
        sandbox_ = test::freshDevice();
        setAppLanguage("en");
        api().setBaseUrl("https://api.myzamo.app");
        for (const QString& d : updateFolders()) QDir(QDir::temp().filePath(d)).removeRecursively();
    }

    // The streamed digest is plain SHA-256, however the bytes arrive.
    void digest_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("piece");
        QTest::newRow("nothing") << QByteArray() << 1;
        QTest::newRow("abc") << QByteArray("abc") << 1;
        // 3145745 bytes: the 17 beyond 3 MiB leave the last 64-byte block of SHA-256 partly
        // filled, so the padding of an unfinished block is tried as well.
        QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
        // The product alone repeats every 256 bytes; the shifted part changes it every 512, so
        // neighbouring stretches differ and a piece taken twice or out of turn would show in the
        // digest. The product stays near 412 million, within an int.
        for (int i = 0; i < big.size(); ++i) big[i] = char((i * 131) ^ (i >> 9));
        // 65537 is one more than a multiple of 64, so each piece starts one byte further into a
        // block than the one before. It makes 47 full pieces and a last one of 65506 bytes.
        QTest::newRow("3 MiB in uneven pieces") << big << 65537;
        QTest::newRow("3 MiB at once") << big << int(big.size());
    }
    void digest() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, piece);
        QVERIFY(Sha256Stream::usesModule());  // the fast digest, not the fallback
        Sha256Stream stream;
        // The last piece is cut to what is left, because sliced() must not reach past the end.
        // With no bytes the loop does not run at all, and the digest is that of empty input.
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            stream.addData(
                QByteArrayView(bytes).sliced(at, std::min<qsizetype>(piece, bytes.size() - at)));
        QCOMPARE(stream.result().toHex(),
                 QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    void offer_data() {
        // The second row is the complete, acceptable reply; each of the others differs from it in
        // one field, so a wrong result points at the rule for that field.
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("offered");
        const QString url = "https://api.myzamo.app/zamo-setup.exe";
        const QString sum(64, 'b');
        QTest::newRow("61 is this build") << QJsonObject{{"windows_build", 61},
                                                         {"zamo_windows", url},
                                                         {"zamo_windows_sha256", sum}}
                                          << false;
        QTest::newRow("62 is newer") << QJsonObject{{"windows_build", 62},
                                                    {"zamo_windows", url},
                                                    {"zamo_windows_sha256", sum}}
                                     << true;
        QTest::newRow("no address")
            << QJsonObject{{"windows_build", 62}, {"zamo_windows_sha256", sum}} << false;
        QTest::newRow("an empty address") << QJsonObject{{"windows_build", 62},
                                                         {"zamo_windows", ""},
                                                         {"zamo_windows_sha256", sum}}
                                          << false;
        QTest::newRow("no checksum")
            << QJsonObject{{"windows_build", 62}, {"zamo_windows", url}} << false;
        // The number is right but its JSON type is not: text is refused rather than converted.
        QTest::newRow("a build as text") << QJsonObject{{"windows_build", "62"},
                                                        {"zamo_windows", url},
                                                        {"zamo_windows_sha256", sum}}
                                         << false;
    }
    void offer() {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, offered);
        const auto offer = updateOfferFrom(reply, 61);
        QCOMPARE(offer.has_value(), offered);
        // The 64 hex digits 'b' must have been decoded in pairs, each "bb" giving one byte 0xbb,
        // 32 in all; an offer still holding the hex text would fail here.
        if (offer) QCOMPARE(offer->sha256, QByteArray(32, char(0xbb)));
    }

    void address_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https, the server's host") << "https://api.myzamo.app/a.exe" << true;
        QTest::newRow("https, a trusted host") << "https://downloads.example.net/a.exe" << true;
        QTest::newRow("https, another host") << "https://evil.example.com/a.exe" << false;
        QTest::newRow("http to this computer") << "http://127.0.0.1:8765/a.exe" << true;
        QTest::newRow("http elsewhere") << "http://api.myzamo.app/a.exe" << false;
        QTest::newRow("a file") << "file:///tmp/a.exe" << false;
        QTest::newRow("with a password") << "https://u:p@api.myzamo.app/a.exe" << false;
    }
    void address() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        // The function returns a problem, or something that counts as false when there is none,
        // hence the negation. The second argument gives the server whose host is accepted, the
        // list any further hosts.
        QCOMPARE(!updateAddressProblem(QUrl(url), QUrl("https://api.myzamo.app"),
                                       {"downloads.example.net"}),
                 allowed);
    }

    void download_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("rightSum");
        QTest::addColumn<int>("failure");  // -1: a checked file
        const QByteArray body(300'000, 'x');
        const auto len = [](qint64 n) { return QByteArray::number(n); };
        QTest::newRow("with its length")
            << "HTTP/1.1 200 OK\r\nContent-Length: " + len(body.size()) + "\r\n"
            << body << true << -1;
        QTest::newRow("no length")
            << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n") << body << true << -1;
        // Promises 300010 bytes, sends 300000 and closes. The checksum given is that of the bytes
        // sent, so the failure has to come from the missing length and not from the digest.
        QTest::newRow("short body")
            << "HTTP/1.1 200 OK\r\nContent-Length: " + len(body.size() + 10) + "\r\n"
            << body << true << int(UpdateFailure::Kind::Incomplete);
        QTest::newRow("wrong checksum")
            << "HTTP/1.1 200 OK\r\nContent-Length: " + len(body.size()) + "\r\n"
            << body << false << int(UpdateFailure::Kind::WrongChecksum);
        QTest::newRow("not found") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n")
                                   << QByteArray() << true << int(UpdateFailure::Kind::Network);
    }
    void download() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, body);
        QFETCH(bool, rightSum);
        QFETCH(int, failure);
        // The server and the folder are declared before the download, so they are destroyed after
        // it and it never outlives the place it writes to.
        RawServer server;
        server.head = head;
        server.body = body;
        QTemporaryDir folder;
        // For the wrong sum the digest is a well-formed one of slightly different bytes, so it
        // fails the comparison itself and not some check of its form.
        UpdateOffer offer{QUrl(server.url()), sha(rightSum ? body : body + "!"), "0.9.52", 62};
        UpdateDownload download(api().network(), offer, folder.path());
        QList<qint64> totals;
        connect(&download, &UpdateDownload::progress, this,
                [&](qint64, qint64 total) { totals << total; });
        // Stays -1 when run() returns a path, which is the value the good rows expect. A row that
        // should fail but succeeds is therefore caught by the comparison too.
        int kind = -1;
        QString path;
        try {
            path = test::wait(download.run());
        } catch (const UpdateFailure& f) {
            kind = int(f.kind());
        }
        QCOMPARE(kind, failure);
        // Nothing of the session went along.
        QVERIFY(!server.lastRequest.toLower().contains("authorization"));
        // A failed run gives no path, so there is no file to look at.
        if (failure >= 0) return;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), body);
        QCOMPARE(QFileInfo(path).fileName(), QString("zamo-setup.exe"));
        QVERIFY(!totals.isEmpty());
        // Without a Content-Length the total is unknown and reported as -1, though all 300000
        // bytes arrive.
        QCOMPARE(totals.last(), head.contains("Content-Length") ? qint64(body.size()) : qint64(-1));
    }

    void stallAndCancelAbort_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("stalled") << false;
        QTest::newRow("cancelled") << true;
    }
    void stallAndCancelAbort() {
        QFETCH(bool, cancel);
        RawServer server;
        server.head = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n";
        server.body = QByteArray(1000, 'x');
        server.close = false;  // then nothing more, for ever
        QTemporaryDir folder;
        // Only 1000 of the promised 1000000 bytes ever come, so the run cannot get as far as
        // comparing the digest.
        UpdateDownload download(api().network(), {QUrl(server.url()), QByteArray(32, 0), {}, 62},
                                folder.path());
        // The first progress shows that the transfer is under way, so both endings strike in the
        // middle of it. Cancelling happens right inside the signal. The stall timer is fired by
        // hand instead of waiting out its time, and only after the handler has returned to the
        // event loop; with the download as context, the call is dropped if the download is gone by
        // then.
        connect(&download, &UpdateDownload::progress, this, [&] {
            if (cancel)
                download.cancel();
            else
                QTimer::singleShot(0, &download, [&] { test::fireTimer(download.stallTimer()); });
        });
        int kind = -1;
        try {
            test::wait(download.run());
        } catch (const UpdateFailure& f) {
            kind = int(f.kind());
        }
        QCOMPARE(kind, int(cancel ? UpdateFailure::Kind::Cancelled : UpdateFailure::Kind::Stalled));
    }

    // The whole run from the banner's tap: the dialog, the check, the starter, the end.
    void runSelfUpdate_data() {
        // The word in "how" steers the test body: it picks the address, the checksum, the
        // starter's answer and whether the server falls silent. The folder is expected to stay
        // only when the installer was started, since it still lies in there.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("starts");
        QTest::addColumn<int>("quits");
        QTest::addColumn<bool>("folderLeft");
        QTest::newRow("started on Windows") << "started"
                                            << "" << 1 << 1 << true;
        // The starter is asked once and says no, so one start is counted, but the app does not
        // quit and the folder is removed.
        QTest::newRow("this build cannot run it")
            << "linux"
            << "The update is downloaded and checked, but it installs only on Windows." << 1 << 0
            << false;
        QTest::newRow("wrong checksum")
            << "bad sum"
            << "The downloaded update did not pass its check and was deleted." << 0 << 0 << false;
        QTest::newRow("refused address")
            << "elsewhere"
            << "This update comes from an address the app does not trust, so it was not downloaded."
            << 0 << 0 << false;
        QTest::newRow("cancelled") << "cancel"
                                   << "" << 0 << 0 << false;
        QTest::newRow("Escape cancels too") << "escape"
                                            << "" << 0 << 0 << false;
    }
    void runSelfUpdate() {
        QFETCH(QString, how);
        QFETCH(QString, bar);
        QFETCH(int, starts);
        QFETCH(int, quits);
        QFETCH(bool, folderLeft);
        const QByteArray body(50'000, 'i');
        RawServer server;
        server.head =
            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
        server.body = body;
        // The head still promises 50000 bytes while 100 are sent and the connection stays open, so
        // the download cannot finish before the test cancels it.
        if (how == "cancel" || how == "escape") server.close = false, server.body = body.left(100);
        auto starter = std::make_unique<FakeProcessStarter>();
        // Ownership moves to the platform below; this plain pointer is for reading the recorded
        // starts and must not be used after the starter is replaced at the end.
        FakeProcessStarter* fake = starter.get();
        fake->answer = how == "linux" ? ProcessStarter::Outcome::NotAvailable
                                      : ProcessStarter::Outcome::Started;
        platform::setProcessStarter(std::move(starter));
        QList<int> exits;
        // Records the exit code in place of ending the test program. It refers to a local list, so
        // it is taken out again before the function returns.
        setSelfUpdateQuit([&](int code) { exits << code; });
        QWidget screen;
        screen.resize(600, 400);
        screen.show();
        const QString url =
            how == "elsewhere" ? "https://evil.example.com/zamo-setup.exe" : server.url();
        const QJsonObject offer{
            {"windows_build", 62},
            {"zamo_windows", url},
            {"zamo_windows_sha256", QString(sha(how == "bad sum" ? "other" : body).toHex())}};
        bool done = false;
        // Everything comes in as parameters, which are copied into the coroutine's frame; captures
        // would die with the temporary lambda at the end of this statement, while the coroutine
        // may still be suspended. The zamo:: is needed because this test method hides the free
        // function of the same name.
        [](QWidget* s, QJsonObject o, bool* flag) -> QCoro::Task<> {
            co_await zamo::runSelfUpdate(s, o);
            *flag = true;
        }(&screen, offer, &done);
        if (how == "cancel" || how == "escape") {
            QPushButton* cancel = nullptr;
            QTRY_VERIFY((cancel = screen.findChild<QPushButton*>("updateCancel")));
            // Waits until the request has reached the server, so that the cancelling meets a
            // running download and not one yet to begin.
            QTRY_COMPARE(server.requests, 1);
            if (how == "cancel")
                cancel->click();
            else
                QTest::keyClick(cancel->window(), Qt::Key_Escape);
        }
        QTRY_VERIFY(done);
        MessageBarHost* host = MessageBarHost::existing(&screen);
        // There may be no host or no bar at all; that reads as an empty text, which is what the
        // silent rows expect.
        QCOMPARE(host && host->currentBar() ? host->currentBar()->text() : QString(), bar);
        QCOMPARE(fake->starts.size(), starts);
        // Each recorded start is the program followed by its arguments. The arguments are also
        // spelled out, because comparing them with installerArguments() alone would pass whatever
        // that function returned.
        if (starts) {
            QCOMPARE(fake->starts.first().mid(1), installerArguments());
            QCOMPARE(installerArguments(), (QStringList{"/SILENT", "/SP-", "/SUPPRESSMSGBOXES",
                                                        "/NORESTART", "/CLOSEAPPLICATIONS"}));
            QVERIFY(fake->starts.first().first().endsWith("/zamo-setup.exe"));
        }
        // Exactly one quit, with code 0, or none.
        QCOMPARE(exits, quits ? QList<int>{0} : QList<int>{});
        QCOMPARE(updateFolders().size(), folderLeft ? 1 : 0);
        if (folderLeft) {
            // Neither the group nor others may read the folder that holds the installer.
            const QFileInfo folder(QDir::temp().filePath(updateFolders().first()));
            QCOMPARE(folder.permissions() & (QFile::ReadOther | QFile::ReadGroup),
                     QFile::Permissions());
        }
        platform::setProcessStarter(nullptr);
        setSelfUpdateQuit({});
    }

    // init() clears up before a row, not after it, so the folder left by the last run needs this.
    void cleanupTestCase() {
        for (const QString& d : updateFolders()) QDir(QDir::temp().filePath(d)).removeRecursively();
    }

private:
    std::unique_ptr<test::SettingsSandbox> sandbox_;
};

QTEST_MAIN(SelfUpdateTest)
#include "self_update_test.moc"
