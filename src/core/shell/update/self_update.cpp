/*
 * Carries an update offer through one coroutine, runSelfUpdate(): read the offer, check its
 * address, make a folder, download behind a progress dialog, start the installer and end the app.
 * A step that fails ends the run, and a guard object cleans up the folder on the way out. The quit
 * function and the stall limit are static and shared by all runs, so set them before a run starts.
 */
#include "core/shell/update/self_update.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/update_download.h"
#include "core/i18n/translate.h"
#include "core/platform/process_starter.h"
#include "core/theme/theme_controller.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

std::function<void(int)>& quitHook() {
    static std::function<void(int)> quit = [](int code) { QCoreApplication::exit(code); };
    return quit;
}

std::chrono::milliseconds& stallLimit() {
    static std::chrono::milliseconds limit = UpdateDownload::defaultStallLimit;
    return limit;
}

// The folder goes in every outcome but a started installer, which needs its file.
struct UpdateFolder {
    QString path;
    bool keep = false;
    ~UpdateFolder() {
        // An empty path would mean the current directory to QDir, so it must not get that far.
        if (!keep && !path.isEmpty()) QDir(path).removeRecursively();
    }
};

QString failureWords(UpdateFailure::Kind kind) {
    switch (kind) {
        case UpdateFailure::Kind::WrongChecksum:
            return zamo::tr("The downloaded update did not pass its check and was deleted.");
        case UpdateFailure::Kind::Disk:
            return zamo::tr("The update could not be saved on this computer.");
        // Also the words for an offer that cannot be read; a cancel never gets here, since the
        // caller filters it out.
        default:
            return zamo::tr("Could not download the update. Check the internet and try again.");
    }
}

}  // namespace

void setSelfUpdateQuit(std::function<void(int)> quit) {
    // An empty function brings back the normal exit.
    quitHook() = quit ? std::move(quit) : [](int code) { QCoreApplication::exit(code); };
}

void setSelfUpdateStallLimit(std::chrono::milliseconds limit) {
    stallLimit() = limit;
}

QStringList installerArguments() {
    return {QStringLiteral("/SILENT"), QStringLiteral("/SP-"), QStringLiteral("/SUPPRESSMSGBOXES"),
            QStringLiteral("/NORESTART"), QStringLiteral("/CLOSEAPPLICATIONS")};
}

UpdateDialog::UpdateDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("updateDialog"));
    setWindowTitle(zamo::tr("Updating My Zamo"));
    setMinimumWidth(340);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);
    column->addWidget(themeLabel(QStringLiteral("updateTitle"), zamo::tr("Updating My Zamo"),
                                 textColor, 18, 700));
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("updateProgress"));
    bar_->setAccessibleName(zamo::tr("Updating My Zamo"));
    bar_->setTextVisible(false);
    // A range of 0 to 0 makes the bar a busy indicator until a length is known.
    bar_->setRange(0, 0);
    column->addWidget(bar_);
    text_ = themeLabel(QStringLiteral("updateProgressText"), zamo::tr("Downloading…"),
                       mutedTextColor, 14, 400);
    column->addWidget(text_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(zamo::tr("Cancel"));
    cancel->setObjectName(QStringLiteral("updateCancel"));
    cancel->setProperty("kind", "text");
    cancel->setAccessibleName(cancel->text());
    cancel->setCursor(Qt::PointingHandCursor);
    // reject is virtual, so the click lands in the override below and cancels the download too.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
}

void UpdateDialog::showProgress(qint64 received, qint64 total) {
    if (total <= 0) {
        bar_->setRange(0, 0);
        text_->setText(zamo::tr("Downloading…"));
        return;
    }
    bar_->setRange(0, 1000);
    // The bar counts in thousandths and cuts off the fraction, while the text rounds to the
    // nearest percent: 2 of 3 bytes give 666 and (200 + 1) / 3 = 67%. Both are capped, so more
    // bytes than announced still read as full.
    bar_->setValue(int(std::min<qint64>(1000, received * 1000 / total)));
    text_->setText(QString::number(std::min<qint64>(100, (received * 100 + total / 2) / total)) +
                   QStringLiteral("%"));
}

void UpdateDialog::reject() {
    // The signal goes first and can end the whole run before it returns. The dialog survives that
    // because the run only schedules its deletion.
    Q_EMIT cancelled();
    QDialog::reject();
}

QString UpdateDialog::progressText() const {
    return text_->text();
}

QCoro::Task<> runSelfUpdate(QWidget* context, QJsonObject reply) {
    QPointer<QWidget> screen(context);
    const std::optional<UpdateOffer> offer = updateOfferFrom(reply, 0);
    if (!offer) {
        if (screen) showErrorSnack(screen, failureWords(UpdateFailure::Kind::Network));
        co_return;
    }
    // Checked before a folder, a dialog or a request exists, so a refused address leaves nothing
    // behind.
    if (updateAddressProblem(offer->url, QUrl(api().signIn().baseUrl), trustedUpdateHosts())) {
        if (screen)
            // clang-format off
            showErrorSnack(screen, zamo::tr("This update comes from an address the app does not trust, so it was not downloaded."));
        // clang-format on
        co_return;
    }
    // A folder of our own, readable by this user only, that nobody could have prepared.
    QTemporaryDir made(QDir::temp().filePath(QStringLiteral("zamo-update-XXXXXX")));
    if (!made.isValid()) {
        if (screen) showErrorSnack(screen, failureWords(UpdateFailure::Kind::Disk));
        co_return;
    }
    // From here the guard below decides about deletion, because QTemporaryDir would also remove
    // the folder of a started installer.
    made.setAutoRemove(false);
    UpdateFolder folder{made.path()};

    // The dialog belongs to context and may go with it during the download; the pointer then turns
    // null.
    QPointer<UpdateDialog> dialog = new UpdateDialog(context);
    // Deleted later, never under its own signals: an abort (Cancel, the stall timer) finishes
    // the reply, which ends this run from inside the download's own call.
    auto* download = new UpdateDownload(api().network(), *offer, folder.path);
    download->setStallLimit(stallLimit());
    QObject::connect(download, &UpdateDownload::progress, dialog, &UpdateDialog::showProgress);
    QObject::connect(dialog, &UpdateDialog::cancelled, download, &UpdateDownload::cancel);
    dialog->open();
    QString installer;
    // Holds the failure so that success and failure share the cleanup after the try block.
    std::optional<UpdateFailure::Kind> failed;
    try {
        installer = co_await download->run();
    } catch (const UpdateFailure& f) {
        failed = f.kind();
    }
    download->disconnect();
    download->deleteLater();
    if (dialog) {
        // Disconnected before close(): closing a visible dialog runs reject(), which would send
        // cancelled to the finished download.
        dialog->disconnect();
        dialog->close();
        dialog->deleteLater();
    }
    if (failed) {
        if (*failed != UpdateFailure::Kind::Cancelled && screen)
            showErrorSnack(screen, failureWords(*failed));
        co_return;
    }
    switch (platform::processStarter().startDetached(installer, installerArguments())) {
        case ProcessStarter::Outcome::Started:
            // Set before the quit, so that the guard leaves the installer's file in place when the
            // coroutine ends.
            folder.keep = true;
            quitHook()(0);
            co_return;
        case ProcessStarter::Outcome::NotAvailable:
            if (screen)
                // clang-format off
                showMessageBar(screen, zamo::tr("The update is downloaded and checked, but it installs only on Windows."));
            // clang-format on
            co_return;
        case ProcessStarter::Outcome::Failed:
            if (screen) showErrorSnack(screen, zamo::tr("The installer could not be started."));
            co_return;
    }
}

}  // namespace zamo
