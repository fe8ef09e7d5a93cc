// Start-up to the first frame that shows the first page: starts the real app
// on an empty settings folder several times, and as often a bare Qt Widgets
// window (bench_bare_window) the same way, taking turns so both meet the same
// load; reports the medians and the app's ratio to the bare window.
//
//   bench_startup [--platform=offscreen|xcb] [--runs=N] [APP [BARE]]
//
// Under X: xvfb-run -a bench_startup --platform=xcb
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Run {
    double fromSpawn;  // from the parent's start of the process to the first frame
    double fromMain;   // as the program measured it from its main()
};

long long clockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double field(const QByteArray& out, const char* name) {
    const QByteArray key = QByteArray(name) + ' ';
    const int at = out.indexOf(key);
    if (at < 0) return -1;
    const int end = out.indexOf('\n', at);
    return out.mid(at + key.size(), end < 0 ? -1 : end - at - key.size()).trimmed().toDouble();
}

std::optional<Run> runOnce(const QString& exe, const QString& platform) {
    QTemporaryDir home;
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", platform);
    env.insert("ZAMO_REPORT_FIRST_FRAME", "1");
    env.insert("XDG_CONFIG_HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path());
    p.setProcessEnvironment(env);
    const long long spawned = clockNs();
    p.start(exe, {});
    if (!p.waitForFinished(20000)) {
        std::fprintf(stderr, "%s did not finish\n", qPrintable(exe));
        p.kill();
        p.waitForFinished();
        return std::nullopt;
    }
    const QByteArray out = p.readAllStandardOutput();
    const double fromMain = field(out, "first-frame-ms");
    const double at = field(out, "first-frame-clock-ns");
    if (fromMain < 0 || at < 0) {
        std::fprintf(stderr, "%s reported no first frame: %s\n", qPrintable(exe),
                     p.readAllStandardError().constData());
        return std::nullopt;
    }
    return Run{(at - double(spawned)) / 1e6, fromMain};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString platform = QStringLiteral("offscreen");
    int runs = 15;
    QStringList exes;
    for (const QString& arg : QCoreApplication::arguments().mid(1)) {
        if (arg.startsWith(QLatin1String("--platform=")))
            platform = arg.mid(11);
        else if (arg.startsWith(QLatin1String("--runs=")))
            runs = std::max(1, arg.mid(7).toInt());
        else
            exes << arg;
    }
    const QString appExe = exes.value(0, QStringLiteral(ZAMO_APP_PATH));
    const QString bareExe = exes.value(1, QStringLiteral(ZAMO_BARE_PATH));

    std::vector<double> appSpawn, appMain, bareSpawn, bareMain;
    // One run of each first, unmeasured: the first start after a build reads the files from disk.
    if (!runOnce(appExe, platform) || !runOnce(bareExe, platform)) return 1;
    for (int i = 0; i < runs; ++i) {
        const auto a = runOnce(appExe, platform);
        const auto b = runOnce(bareExe, platform);
        if (!a || !b) return 1;
        appSpawn.push_back(a->fromSpawn);
        appMain.push_back(a->fromMain);
        bareSpawn.push_back(b->fromSpawn);
        bareMain.push_back(b->fromMain);
    }
    const double app1 = median(appSpawn), bare1 = median(bareSpawn);
    const double app2 = median(appMain), bare2 = median(bareMain);
    std::printf("first frame of the first page, %s, median of %d runs\n", qPrintable(platform),
                runs);
    std::printf("  from process start: app %.1f ms, bare window %.1f ms, ratio %.2f\n", app1, bare1,
                app1 / bare1);
    std::printf("  from main():        app %.1f ms, bare window %.1f ms, ratio %.2f\n", app2, bare2,
                app2 / bare2);
    return 0;
}
