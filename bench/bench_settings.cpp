// What a person waits on around the owner's settings: the notifications page with 2,000
// notices from the tests' loopback server to its first picture, and the installer's download
// with its SHA-256 while 200 MB stream from a loopback server.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "core/api/api_session.h"
#include "core/api/update_download.h"
#include "core/shell/notices/notifications_page.h"
#include "screen_bench_main.h"
#include "support/fake_server.h"

namespace {

using namespace zamo;

// Builds the list from the index alone, so each run gets the same notices. For i = 61 the kind is
// "booking" (61 % 6 = 1), the time is 2026-12-06T09:01:00Z (1 + 61 % 28 = 6, 61 % 60 = 1), and it
// is unread, as 61 % 3 is not 0.
QJsonArray notices(int count) {
    static const char* const kinds[] = {"order", "booking", "support", "staff", "billing", "news"};
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        QJsonObject n{{"kind", kinds[i % 6]},
                      {"text", QStringLiteral("ከሃና አዲስ የኦንላይን ትዕዛዝ፦ %1 ዕቃ፣ 450 ብር").arg(i)},
                      {"at", QStringLiteral("2026-12-%1T09:%2:00Z")
                                 .arg(1 + i % 28, 2, 10, QChar('0'))
                                 .arg(i % 60, 2, 10, QChar('0'))},
                      {"read", i % 3 == 0}};
        // Odd notices lack the key altogether, so the page gets both shapes.
        if (i % 2 == 0) n.insert("go", "orders");
        list.append(n);
    }
    return list;
}

// To the first picture (`all` false), or until every row is built (`all` true).
void runNotifications(benchmark::State& state, bool all) {
    const int count = int(state.range(0));
    test::FakeServer server;
    // The reply is built once, before the timed loop, so making the notices costs the measurement
    // nothing.
    server.on("GET", "/notices",
              test::FakeReply::json(200, QJsonObject{{"items", notices(count)}}));
    server.on("POST", "/notices/read", test::FakeReply::json(200, QJsonObject{{"ok", true}}));
    api().setBaseUrl(server.baseUrl());
    api().signInOnline(
        {.token = QStringLiteral("t"), .role = QStringLiteral("owner"), .shopId = 1});
    // Window and page are made anew for each iteration. The page is the window's child and goes
    // with it at the end of the body, inside the timed part.
    for (auto _ : state) {
        QWidget window;
        window.resize(800, 700);
        auto* page = new NotificationsPage({}, &window);
        page->resize(800, 700);
        // The page is shown first, then events are run until its notices are in. The reply arrives
        // through this same thread's event loop, so a wait that ran no events would never end.
        window.show();
        while (!page->notices()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Rows may still be missing once the notices are in. The full run goes on until
        // `builtRows` reaches the count; the first-picture run draws what is there.
        if (all) {
            while (page->builtRows() < count) QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    }
}

void BM_NotificationsFirstPicture(benchmark::State& state) {
    runNotifications(state, false);
}
// Wall-clock time is used because CPU time would leave out time spent waiting for the loopback
// reply.
BENCHMARK(BM_NotificationsFirstPicture)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NotificationsAllRows(benchmark::State& state) {
    runNotifications(state, true);
}
BENCHMARK(BM_NotificationsAllRows)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Serves `size` bytes of one repeated chunk, written as the socket drains.
class BulkServer : public QTcpServer {
public:
    // With no port given, the system picks a free one, which the caller reads from `serverPort()`.
    // The chunk is 1 MiB.
    explicit BulkServer(qint64 size) : size_(size), chunk_(1 << 20, 'z') {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = nextPendingConnection();
            // The count is shared because `more` is copied into two connections below. Both copies
            // must take from the same remainder, while each socket has its own.
            auto left = std::make_shared<qint64>(size_);
            auto more = [this, s, left] {
                // Stops filling once 4 MiB are queued, so less than 5 MiB wait in the socket at a
                // time, not the whole download. Each `bytesWritten` calls this again to top it up.
                while (*left > 0 && s->bytesToWrite() < 4 * chunk_.size()) {
                    const qint64 n = std::min<qint64>(*left, chunk_.size());
                    s->write(chunk_.constData(), n);
                    *left -= n;
                }
                // Closes only when nothing is left to write and the queue has drained.
                if (*left == 0 && s->bytesToWrite() == 0) s->disconnectFromHost();
            };
            connect(s, &QTcpSocket::readyRead, s, [this, s, more] {
                if (!s->readAll().contains("\r\n\r\n")) return;
                // The head goes out before the first chunk, and its length must equal the bytes
                // that `more` sends in total.
                s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(size_) +
                         "\r\n\r\n");
                more();
            });
            connect(s, &QTcpSocket::bytesWritten, s, more);
        });
    }
    // Hashes the same stream the sockets get, chunk by chunk, with the last one cut to what is
    // left. For 2.5 MiB that is two whole chunks and half of a third.
    QByteArray sha256() const {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (qint64 left = size_; left > 0; left -= chunk_.size())
            hash.addData(QByteArrayView(chunk_).first(std::min<qint64>(left, chunk_.size())));
        return hash.result();
    }

private:
    qint64 size_;
    QByteArray chunk_;
};

void BM_UpdateDownload(benchmark::State& state) {
    // The argument is in MiB: 200 << 20 is 209,715,200 bytes.
    const qint64 size = state.range(0) << 20;
    BulkServer server(size);
    const UpdateOffer offer{
        QUrl(QStringLiteral("http://127.0.0.1:%1/zamo-setup.exe").arg(server.serverPort())),
        server.sha256(), QString(), 62};
    for (auto _ : state) {
        // A new folder each time, so no download finds the file of the one before.
        QTemporaryDir folder;
        UpdateDownload download(api().network(), offer, folder.path());
        // Set after success and after an UpdateFailure alike, which is what ends the wait below.
        // The coroutine gets pointers as parameters, not captures, because the lambda object is
        // gone after the call while the coroutine may still be suspended.
        bool done = false;
        QString failure;
        [](UpdateDownload* d, bool* flag, QString* why) -> QCoro::Task<> {
            try {
                co_await d->run();
            } catch (const UpdateFailure& f) {
                *why = QString::number(int(f.kind()));
            }
            *flag = true;
        }(&download, &done, &failure);
        while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!failure.isEmpty()) state.SkipWithError("the download failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
BENCHMARK(BM_UpdateDownload)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return zamo::bench::runScreenBenchmarks(argc, argv);
}
