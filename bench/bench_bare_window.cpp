// The floor bench_startup compares the app with: a bare Qt Widgets window of
// the app's size with one label, reporting its first frame as the app does.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>

#include "app/first_frame_probe.h"

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QMainWindow window;
    auto* label = new QLabel(QStringLiteral("My Zamo"));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1100, 760);
    if (zamo::FirstFrameProbe::wanted()) new zamo::FirstFrameProbe(label, clock);
    window.show();
    return app.exec();
}
