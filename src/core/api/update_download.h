#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;
class QNetworkReply;

// The Windows release the server offers, and its download. An installer runs with the
// person's rights, so nothing starts that was not checked: the address, the whole length
// and the SHA-256 that the offer named.
namespace zamo {

struct UpdateOffer {
    QUrl url;
    QByteArray sha256;  // 32 bytes
    QString version;
    qint64 build = 0;
};

// The offer in a reply of /app/version, when it is newer than `thisBuild` and complete: a
// download address, a whole build number above ours and a checksum of 64 hex digits.
std::optional<UpdateOffer> updateOfferFrom(const QJsonObject& reply, qint64 thisBuild);

// Hosts a build trusts for its installers besides the server's own (the build setting
// ZAMO_UPDATE_HOSTS, comma separated).
QStringList trustedUpdateHosts();

// Why the installer may not be fetched from `url`, or nothing: https on the host of the
// server the app talks to (`serverBase`) or on a trusted host; http only to this computer.
std::optional<QString> updateAddressProblem(const QUrl& url, const QUrl& serverBase,
                                            const QStringList& trustedHosts);

// A download that did not give a checked installer.
class UpdateFailure : public std::runtime_error {
public:
    enum class Kind { Network, Incomplete, WrongChecksum, Stalled, Cancelled, Disk };
    explicit UpdateFailure(Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// One download of the installer into a folder: streamed to the file chunk by chunk while the
// SHA-256 is computed, without the session's token. Nothing moves for stallLimit: it aborts.
class UpdateDownload : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultStallLimit{30'000};
    static constexpr char fileName[] = "zamo-setup.exe";

    UpdateDownload(QNetworkAccessManager& network, UpdateOffer offer, QString folder,
                   QObject* parent = nullptr);
    ~UpdateDownload() override;

    // The checked installer's path; throws UpdateFailure. Run once.
    QCoro::Task<QString> run();
    // Aborts at once; run() then fails with Cancelled.
    void cancel();
    void setStallLimit(std::chrono::milliseconds limit) { stall_.setInterval(limit); }
    const QTimer& stallTimer() const { return stall_; }
    qint64 received() const { return received_; }

Q_SIGNALS:
    // total is -1 while the length is unknown.
    void progress(qint64 received, qint64 total);

private:
    QNetworkAccessManager& network_;
    UpdateOffer offer_;
    QString folder_;
    QPointer<QNetworkReply> reply_;
    QTimer stall_;
    qint64 received_ = 0;
    bool cancelled_ = false;
    bool stalled_ = false;
};

}  // namespace zamo
