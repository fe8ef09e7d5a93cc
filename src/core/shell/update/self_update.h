#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QString>
#include <chrono>
#include <functional>

class QProgressBar;
class QLabel;

namespace zamo {

class ThemeLabel;

// "Updating My Zamo": the download's progress and Cancel.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    explicit UpdateDialog(QWidget* parent = nullptr);
    // total -1: the length is unknown.
    void showProgress(qint64 received, qint64 total);
    QString progressText() const;
    // Cancel, Escape and closing the window all cancel the download.
    void reject() override;

Q_SIGNALS:
    void cancelled();

private:
    QProgressBar* bar_;
    ThemeLabel* text_;
};

// The five arguments the installer runs with.
QStringList installerArguments();

// Downloads the release the offer names into a new private "zamo-update…" folder, checks its
// address, length and SHA-256, and starts it through the platform's process starter; then the
// app ends with 0. A failure, a cancel or a starter that cannot run it removes the folder.
QCoro::Task<> runSelfUpdate(QWidget* context, QJsonObject offer);

// Tests: what ends the app, and the stall limit of the downloads.
void setSelfUpdateQuit(std::function<void(int)> quit);
void setSelfUpdateStallLimit(std::chrono::milliseconds limit);

}  // namespace zamo
