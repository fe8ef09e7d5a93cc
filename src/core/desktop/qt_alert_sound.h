#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <memory>

#include "core/platform/sound.h"

class QSoundEffect;
class QTemporaryDir;

namespace zamo {

// Tones written as WAV files into a temporary folder at first use and played
// with Qt Multimedia; the system beep where no sound can be played.
class QtAlertSound : public AlertSound {
public:
    QtAlertSound();
    ~QtAlertSound() override;
    void play() override;
    void click() override;
    void success() override;
    void wrong() override;

private:
    void sound(const QString& name);

    std::unique_ptr<QTemporaryDir> dir_;
    // Children of the application, so they go with it and not at static exit.
    QHash<QString, QPointer<QSoundEffect>> effects_;
    bool unavailable_ = false;
};

}  // namespace zamo
