#pragma once

#include <QSet>
#include <QString>
#include <memory>

#include "core/platform/sound.h"

class QTemporaryDir;

namespace zamo {

class WavPlayer;

// Tones written as WAV files into a temporary folder at first use and played
// by the sound module, which is loaded then; the system beep where no sound
// can be played.
class QtAlertSound : public AlertSound {
public:
    QtAlertSound();
    ~QtAlertSound() override;
    void play() override;
    void click() override;
    void success() override;
    void wrong() override;

    // Whether a sound has loaded the module.
    bool moduleLoaded() const { return player_ != nullptr; }

private:
    void sound(const QString& name);

    std::unique_ptr<QTemporaryDir> dir_;
    QSet<QString> written_;
    std::unique_ptr<WavPlayer> player_;
    bool unavailable_ = false;
};

}  // namespace zamo
