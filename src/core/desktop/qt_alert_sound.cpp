#include "core/desktop/qt_alert_sound.h"

#include <QApplication>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include "core/desktop/wav_player.h"

namespace zamo {

namespace {

// The module next to the program, else where the build put it (tests run from elsewhere).
std::unique_ptr<WavPlayer> loadWavPlayer() {
    const QString besideProgram =
        QCoreApplication::applicationDirPath() + QStringLiteral("/" ZAMO_SOUND_MODULE_NAME);
    for (const QString& file : {besideProgram, QStringLiteral(ZAMO_SOUND_MODULE_BUILT)}) {
        QLibrary module(file);
        auto create = reinterpret_cast<CreateWavPlayer>(module.resolve(createWavPlayerSymbol));
        // The module stays loaded: the player's code lives in it.
        if (create) return std::unique_ptr<WavPlayer>(create());
    }
    qWarning("The sound module %s could not be loaded", ZAMO_SOUND_MODULE_NAME);
    return nullptr;
}

}  // namespace

QtAlertSound::QtAlertSound() = default;
QtAlertSound::~QtAlertSound() = default;

void QtAlertSound::play() {
    sound(QStringLiteral("alert"));
}
void QtAlertSound::click() {
    sound(QStringLiteral("click"));
}
void QtAlertSound::success() {
    sound(QStringLiteral("success"));
}
void QtAlertSound::wrong() {
    sound(QStringLiteral("wrong"));
}

void QtAlertSound::sound(const QString& name) {
    if (!unavailable_ && !player_) {
        player_ = loadWavPlayer();
        unavailable_ = !player_;
    }
    if (unavailable_) {
        QApplication::beep();
        return;
    }
    if (!dir_) dir_ = std::make_unique<QTemporaryDir>();
    const QString path = dir_->filePath(name + QStringLiteral(".wav"));
    if (!written_.contains(name)) {
        QFile file(path);
        if (!dir_->isValid() || !file.open(QIODevice::WriteOnly) ||
            file.write(toneWav(tonesOf(name))) < 0) {
            unavailable_ = true;
            QApplication::beep();
            return;
        }
        written_.insert(name);
    }
    if (!player_->play(path)) QApplication::beep();
}

}  // namespace zamo
