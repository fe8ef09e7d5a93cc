#include "core/platform/secure_store.h"

#include <QCoroSignal>
#include <QTimer>
#include <chrono>
#include <qt6keychain/keychain.h>

namespace zamo {

namespace {

const QString service = QStringLiteral("My Zamo");
// A keychain daemon that never answers must not hold up start-up.
constexpr std::chrono::milliseconds keychainLimit{3000};

template <typename JobT>
QCoro::Task<bool> runJob(JobT* job) {
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(keychainLimit);
    bool finished = false;
    const QMetaObject::Connection seen =
        QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
    job->start();
    if (!finished) {
        co_await qCoro(job, &QKeychain::Job::finished, keychainLimit);
    }
    // After a time-out the job lives on until its deferred delete and may still
    // finish; `finished` goes with this frame, so nothing may write to it then.
    QObject::disconnect(seen);
    const bool ok = finished && job->error() == QKeychain::NoError;
    job->deleteLater();
    co_return ok;
}

}  // namespace

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    const bool ok = co_await runJob(job);
    if (!ok) co_return std::nullopt;
    co_return job->textData();
}

QCoro::Task<bool> KeychainSecureStore::write(QString key, QString value) {
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(value);
    co_return co_await runJob(job);
}

QCoro::Task<bool> KeychainSecureStore::remove(QString key) {
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    co_return co_await runJob(job);
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
    if (!available || !values.contains(key)) co_return std::nullopt;
    co_return values.value(key);
}

QCoro::Task<bool> MemorySecureStore::write(QString key, QString value) {
    if (!available) co_return false;
    values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemorySecureStore::remove(QString key) {
    if (!available) co_return false;
    values.remove(key);
    co_return true;
}

}  // namespace zamo
