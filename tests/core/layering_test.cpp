// The core's layers as the linker sees them, checked on the includes too: a
// header that points upward would compile where the libraries happen to be on
// the include path, and tie a lower layer to a higher one.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "coroutine_lambda_scan.h"

namespace {

struct Layer {
    QStringList folders;  // under src/
    QStringList mayInclude;
};

// Each layer may include itself and what lies below it.
const QList<Layer>& layers() {
    static const QStringList base{"core/api", "core/i18n", "core/rules", "core/settings",
                                  "core/catalog", "core/calendar", "core/platform",
                                  "core/text"};
    static const QStringList ui = base + QStringList{"core/theme", "core/ui", "core/desktop",
                                                     "core/startup"};
    static const QStringList shell = ui + QStringList{"core/shell", "core/photos"};
    static const QList<Layer> all{{base, base}, {ui.mid(base.size()), ui},
                                  {shell.mid(ui.size()), shell}};
    return all;
}

// The project's own includes of a file: "core/…", "signin/…".
QStringList projectIncludes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression include(QStringLiteral("^#include \"([a-z_]+/[^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QStringList out;
    const QString code = QString::fromUtf8(f.readAll());
    for (auto m = include.globalMatch(code); m.hasNext();) out << m.next().captured(1);
    return out;
}

}  // namespace

class LayeringTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void includesPointOnlyDownward() {
        const QString src = qEnvironmentVariable("ZAMO_SOURCE_DIR") + "/src/";
        QVERIFY2(QFile::exists(src), qPrintable("no sources at " + src));
        QStringList wrong;
        int files = 0;
        for (const Layer& layer : layers()) {
            for (const QString& folder : layer.folders) {
                QDirIterator it(src + folder, {"*.cpp", "*.h"}, QDir::Files,
                                QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    const QString path = it.next();
                    ++files;
                    for (const QString& included : projectIncludes(path)) {
                        const bool allowed = std::any_of(
                            layer.mayInclude.begin(), layer.mayInclude.end(),
                            [&](const QString& f) { return included.startsWith(f + '/'); });
                        if (!allowed) wrong << QDir(src).relativeFilePath(path) + " -> " + included;
                    }
                }
            }
        }
        QVERIFY(files > 0);
        QVERIFY2(wrong.isEmpty(), qPrintable("\n" + wrong.join('\n')));
    }

    // The checker itself, on planted code: each row is a piece of code and the lines where
    // the lambda it must report starts (capturing coroutine lambdas, lambdas inside co_await).
    void coroutineLambdaChecks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<int>>("capturing");
        QTest::addColumn<QList<int>>("insideCoAwait");
        using L = QList<int>;
        QTest::newRow("capture of this") << "auto f = [this]() -> QCoro::Task<> { co_return; };"
                                         << L{1} << L{};
        QTest::newRow("no capture") << "auto f = [](int a) -> QCoro::Task<int> { co_return a; };"
                                    << L{} << L{};
        QTest::newRow("blank capture list") << "auto f = [ ] ( ) -> QCoro::Task<> {};" << L{}
                                            << L{};
        QTest::newRow("over several lines")
            << "int x;\nauto f = [&x,\n          y](int a,\n     int b)\n    mutable\n  ->\n"
               "  QCoro::Task<bool> { co_return true; };"
            << L{2} << L{};
        QTest::newRow("init capture, noexcept")
            << "auto f = [v = std::move(w)]() noexcept -> QCoro::Task<> {};" << L{1} << L{};
        QTest::newRow("parameters with parentheses")
            << "auto f = [=](std::function<void(int)> g) -> QCoro::Task<> {};" << L{1} << L{};
        QTest::newRow("unqualified task") << "auto f = [&]() -> Task<QString> {};" << L{1} << L{};
        QTest::newRow("in comments and strings")
            << "// [this]() -> QCoro::Task<> {\n/* [&]() -> QCoro::Task<> */\n"
               "const char* s = \"[this]() -> QCoro::Task<>\";"
            << L{} << L{};
        QTest::newRow("plain lambda returning a task")
            << "auto f = [this, item] { return open(item); };" << L{} << L{};
        QTest::newRow("coroutine function") << "auto open(int a) -> QCoro::Task<> { co_return; }"
                                            << L{} << L{};
        QTest::newRow("lambda inside co_await")
            << "co_await run(this,\n    [this] { return reload(); });" << L{} << L{1};
        QTest::newRow("coroutine lambda inside co_await")
            << "co_await openAndReload([this, item]() -> QCoro::Task<> {\n"
               "    co_await open(item);\n});"
            << L{1} << L{1};
        QTest::newRow("named opener moved into co_await")
            << "std::function<QCoro::Task<>()> f = [this] { return x(); };\n"
               "co_await run(std::move(f));"
            << L{} << L{};
        QTest::newRow("subscripts inside co_await")
            << "co_await tasks[0];\nco_await call(rows[i](1), map [k]);" << L{} << L{};
    }
    void coroutineLambdaChecks() {
        QFETCH(QString, code);
        QFETCH(QList<int>, capturing);
        QFETCH(QList<int>, insideCoAwait);
        QCOMPARE(zamo::test::capturingCoroutineLambdas(code), capturing);
        QCOMPARE(zamo::test::lambdasInsideCoAwait(code), insideCoAwait);
    }

    // No coroutine lambda captures anything: values go in as its parameters, which are
    // copied into its frame. A plain lambda may capture and call such a coroutine.
    void noCoroutineLambdaCaptures() {
        const QString root = qEnvironmentVariable("ZAMO_SOURCE_DIR");
        QStringList wrong;
        int files = 0;
        for (const char* folder : {"src", "localserver", "tests", "bench"}) {
            QDirIterator it(root + '/' + folder, {"*.cpp", "*.h"}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile f(path);
                if (!f.open(QIODevice::ReadOnly)) continue;
                ++files;
                const QString code = QString::fromUtf8(f.readAll());
                const QString name = QDir(root).relativeFilePath(path);
                for (int line : zamo::test::capturingCoroutineLambdas(code))
                    wrong << QStringLiteral("%1:%2: coroutine lambda with captures").arg(name).arg(line);
                for (int line : zamo::test::lambdasInsideCoAwait(code))
                    wrong << QStringLiteral("%1:%2: lambda inside co_await; name it first").arg(name).arg(line);
            }
        }
        QVERIFY(files > 100);
        QVERIFY2(wrong.isEmpty(), qPrintable("\n" + wrong.join('\n')));
    }
};

QTEST_GUILESS_MAIN(LayeringTest)
#include "layering_test.moc"
