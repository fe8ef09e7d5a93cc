#pragma once

#include <QString>

namespace zamo {

// What the sound module (zamo_sound, built with Qt Multimedia) offers. The
// module is loaded when the first sound plays, so the program does not map
// Qt Multimedia and the audio libraries under it at start-up.
class WavPlayer {
public:
    virtual ~WavPlayer() = default;
    // Plays the WAV file, loading it the first time; false when it cannot be played.
    virtual bool play(const QString& path) = 0;
};

// The module's one entry point: a new player, owned by the caller.
using CreateWavPlayer = WavPlayer* (*)();
inline constexpr char createWavPlayerSymbol[] = "zamoCreateWavPlayer";

}  // namespace zamo
