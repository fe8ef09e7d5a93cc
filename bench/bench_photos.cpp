// What a person waits on after picking a picture: shrinking a camera-sized photo (4000x3000,
// past the size that goes unchanged) to the 1200 px PNG the upload sends.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

#include "core/photos/photo_upload.h"

namespace {

// A photo-like picture: a gradient with grain, so the encoders meet detail as in a photo.
QByteArray cameraJpeg() {
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 4000, 3000);
    g.setColorAt(0, QColor(0x7F, 0xB8, 0xE6));
    g.setColorAt(1, QColor(0x3E, 0x8E, 0x5A));
    p.fillRect(image.rect(), g);
    p.end();
    auto* rng = QRandomGenerator::global();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] ^= rng->bounded(16) * 0x010101u;
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return out;
}

void BM_ShrinkCameraJpeg(benchmark::State& state) {
    static const QByteArray picked = cameraJpeg();
    state.counters["input_bytes"] = double(picked.size());
    for (auto _ : state) benchmark::DoNotOptimize(zamo::shrinkPhotoForUpload(picked));
}
BENCHMARK(BM_ShrinkCameraJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
