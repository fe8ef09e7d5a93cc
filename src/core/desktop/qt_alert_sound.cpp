#include "core/desktop/qt_alert_sound.h"

#include <QApplication>
#include <QFile>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QUrl>

namespace zamo {

QtAlertSound::QtAlertSound() = default;
QtAlertSound::~QtAlertSound() {
    for (const QPointer<QSoundEffect>& effect : std::as_const(effects_)) delete effect.data();
}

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
    if (unavailable_) {
        QApplication::beep();
        return;
    }
    QSoundEffect* effect = effects_.value(name).data();
    if (!effect) {
        if (!dir_) dir_ = std::make_unique<QTemporaryDir>();
        const QString path = dir_->filePath(name + QStringLiteral(".wav"));
        QFile file(path);
        if (!dir_->isValid() || !file.open(QIODevice::WriteOnly) ||
            file.write(toneWav(tonesOf(name))) < 0) {
            unavailable_ = true;
            QApplication::beep();
            return;
        }
        file.close();
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(path));
        effect->setVolume(0.8f);
        effects_.insert(name, effect);
    }
    if (effect->status() == QSoundEffect::Error) {
        QApplication::beep();
        return;
    }
    // Loading is asynchronous; a play asked for before it ends starts once loaded.
    effect->play();
}

}  // namespace zamo
