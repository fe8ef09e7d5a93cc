#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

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

// Counts the calls.
class FakeAlertSound : public AlertSound {
public:
    void play() override { ++plays; }
    void click() override { ++clicks; }
    void success() override { ++successes; }
    void wrong() override { ++wrongs; }
    int plays = 0, clicks = 0, successes = 0, wrongs = 0;
};

// The tones of a named sound ("alert", "click", "success", "wrong"): each
// (frequency in Hz, duration in ms), a frequency of 0 being a pause.
QList<std::pair<int, int>> tonesOf(const QString& name);

// 16-bit mono PCM WAV bytes of a tone sequence: each (frequency in Hz,
// duration in ms), with short fades so no tone starts or ends with a crack.
QByteArray toneWav(const QList<std::pair<int, int>>& tones, int sampleRate = 22050);

}  // namespace zamo
