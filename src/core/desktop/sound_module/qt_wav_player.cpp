// The sound module: plays WAV files with Qt Multimedia.
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

#include "core/desktop/wav_player.h"

namespace zamo {

namespace {

class QtWavPlayer : public WavPlayer {
public:
    ~QtWavPlayer() override {
        for (const QPointer<QSoundEffect>& effect : std::as_const(effects_)) delete effect.data();
    }

    bool play(const QString& path) override {
        QSoundEffect* effect = effects_.value(path).data();
        if (!effect) {
            effect = new QSoundEffect(QCoreApplication::instance());
            effect->setSource(QUrl::fromLocalFile(path));
            effect->setVolume(0.8f);
            effects_.insert(path, effect);
        }
        if (effect->status() == QSoundEffect::Error) return false;
        // Loading is asynchronous; a play asked for before it ends starts once loaded.
        effect->play();
        return true;
    }

private:
    // Children of the application, so they go with it and not at static exit.
    QHash<QString, QPointer<QSoundEffect>> effects_;
};

}  // namespace

}  // namespace zamo

extern "C" Q_DECL_EXPORT zamo::WavPlayer* zamoCreateWavPlayer() {
    return new zamo::QtWavPlayer;
}
