/*
 * Builds short sounds in memory: tonesOf() picks the tones for a name, and toneWav() renders them
 * to samples first, because the header put in front needs their byte count.
 */
#include "core/platform/sound.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace zamo {

namespace {

void appendLe16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
void appendLe32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

}  // namespace

QList<std::pair<int, int>> tonesOf(const QString& name) {
    if (name == QLatin1String("alert")) return {{880, 120}, {0, 40}, {1320, 160}};
    if (name == QLatin1String("click")) return {{1500, 18}};
    if (name == QLatin1String("success")) return {{660, 80}, {990, 120}};
    // An unknown name ends up here too.
    return {{220, 90}, {0, 40}, {220, 140}};  // wrong
}

QByteArray toneWav(const QList<std::pair<int, int>>& tones, int sampleRate) {
    QByteArray pcm;
    const int fade = sampleRate / 200;  // 5 ms
    for (const auto& [frequency, ms] : tones) {
        const int samples = sampleRate * ms / 1000;
        for (int i = 0; i < samples; ++i) {
            double v = 0;
            if (frequency > 0) {
                // At 22050 Hz the fade is 110 samples: the envelope is 0 at i = 0, 0.5 at 55 and 1
                // from 110, and falls likewise at the end.
                const double envelope =
                    std::min({1.0, double(i) / fade, double(samples - i) / fade});
                v = 0.45 * envelope * std::sin(2 * std::numbers::pi * frequency * i / sampleRate);
            }
            appendLe16(pcm, quint16(qint16(std::lround(v * 32767))));
        }
    }
    QByteArray out;
    out += "RIFF";
    // The 36 bytes are 4 for WAVE, 24 for the format chunk and 8 for the data chunk's header. A
    // click at 22050 Hz has 396 samples, so 792 data bytes and 828 here.
    appendLe32(out, quint32(36 + pcm.size()));
    out += "WAVEfmt ";
    appendLe32(out, 16);
    appendLe16(out, 1);  // PCM
    appendLe16(out, 1);  // mono
    appendLe32(out, quint32(sampleRate));
    appendLe32(out, quint32(sampleRate * 2));
    appendLe16(out, 2);
    appendLe16(out, 16);
    out += "data";
    appendLe32(out, quint32(pcm.size()));
    out += pcm;
    return out;
}

}  // namespace zamo
