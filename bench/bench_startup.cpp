// Start-up to the first frame of the first screen: starts the real app
// offscreen several times on an empty settings folder and reports the median,
// both as the app measured it (from main) and as seen from outside (from
// process start).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString exe = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZAMO_APP_PATH);
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    std::vector<double> inside, outside;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir home;
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZAMO_REPORT_FIRST_FRAME", "1");
        env.insert("XDG_CONFIG_HOME", home.path());
        env.insert("XDG_DATA_HOME", home.path());
        p.setProcessEnvironment(env);
        QElapsedTimer wall;
        wall.start();
        p.start(exe, {});
        if (!p.waitForFinished(20000)) {
            std::fprintf(stderr, "run %d did not finish\n", i);
            p.kill();
            return 1;
        }
        const double total = wall.nsecsElapsed() / 1e6;
        const QByteArray out = p.readAllStandardOutput();
        const int at = out.indexOf("first-frame-ms ");
        if (at < 0) {
            std::fprintf(stderr, "run %d reported no first frame: %s\n", i, p.readAllStandardError().constData());
            return 1;
        }
        inside.push_back(out.mid(at + 15).trimmed().toDouble());
        outside.push_back(total);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("start-up to first frame over %d runs: median %.1f ms from main, %.1f ms from process "
                "start to exit (min %.1f, max %.1f)\n",
                runs, median(inside), median(outside), *std::min_element(outside.begin(), outside.end()),
                *std::max_element(outside.begin(), outside.end()));
    return 0;
}
