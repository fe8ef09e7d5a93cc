#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <memory>

class QSoundEffect;
class QTemporaryDir;

namespace zamo {

// Short sounds: the alert of a new payment, and the PIN pad's feedback. None
// of them waits for the sound to finish.
class AlertSound {
public:
    virtual ~AlertSound() = default;
    virtual void play() = 0;  // an alert
    virtual void click() = 0;
    virtual void success() = 0;
    virtual void wrong() = 0;
};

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

// Counts the calls.
class FakeAlertSound : public AlertSound {
public:
    void play() override { ++plays; }
    void click() override { ++clicks; }
    void success() override { ++successes; }
    void wrong() override { ++wrongs; }
    int plays = 0, clicks = 0, successes = 0, wrongs = 0;
};

// 16-bit mono PCM WAV bytes of a tone sequence: each (frequency in Hz,
// duration in ms), with short fades so no tone starts or ends with a crack.
QByteArray toneWav(const QList<std::pair<int, int>>& tones, int sampleRate = 22050);

}  // namespace zamo
