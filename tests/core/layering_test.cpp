// The library graph as the includes see it. The linker only refuses what a library does not
// link at all; a header that points the wrong way compiles wherever the include path allows
// it, and ties a lower library to a higher one. So every file of src/ is read here, each
// include (however it is spelt) is placed in its library, and the pair must be an edge of
// the declared graph:
//   zamo_base                    core/api, i18n, rules, settings, catalog, calendar,
//                                platform, text, state; no Qt Gui or Widgets
//   zamo_ui                      core/theme, ui, desktop, startup, over the base
//   zamo_shell                   core/shell, photos, over the ui layer
//   zamo_<subsystem>_logic       src/<subsystem>/ outside screens/: the base and the logic
//                                of the subsystems built before it; no Qt Widgets
//   zamo_<subsystem>             src/<subsystem>/screens/: the core and its own logic
//                                (and the earlier subsystems' logic), never another's screens
// The subsystems' order is the one src/CMakeLists.txt builds them in.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "coroutine_lambda_scan.h"

namespace {

const QStringList kBase{"api",      "i18n",     "rules", "settings", "catalog",
                        "calendar", "platform", "text",  "state"};
const QStringList kUi{"theme", "ui", "desktop", "startup"};
const QStringList kShell{"shell", "photos"};

struct Library {
    QString name;   // "zamo_till_logic"
    int level = 0;  // core: 0 base, 1 ui, 2 shell; subsystems: their place in the order
    enum Kind { Core, PriceMath, Logic, Screens, App, Unknown } kind = Unknown;
};

// The subsystems in the order of building, from the loop in src/CMakeLists.txt.
QStringList subsystemOrder(const QString& src) {
    QFile f(src + "/CMakeLists.txt");
    if (!f.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression loop(QStringLiteral("foreach\\(folder ([a-z_ ]+)\\)"));
    const auto m = loop.match(QString::fromUtf8(f.readAll()));
    return m.hasMatch() ? m.captured(1).split(' ', Qt::SkipEmptyParts) : QStringList{};
}

// The library of a path under src/ ("till/sale/sale_body.h").
Library libraryOf(const QString& path, const QStringList& order) {
    const QStringList parts = path.split('/');
    const QString top = parts.value(0);
    if (top == QLatin1String("core")) {
        const QString folder = parts.value(1);
        if (kBase.contains(folder)) return {"zamo_base", 0, Library::Core};
        if (kUi.contains(folder)) return {"zamo_ui", 1, Library::Core};
        if (kShell.contains(folder)) return {"zamo_shell", 2, Library::Core};
        return {"core/" + folder, 0, Library::Unknown};
    }
    if (top == QLatin1String("app")) return {"app", 0, Library::App};
    const int place = int(order.indexOf(top));
    if (place < 0) return {top, 0, Library::Unknown};
    if (path.startsWith(QLatin1String("money/price_math.")))
        return {"zamo_price_math", place, Library::PriceMath};
    if (parts.value(1) == QLatin1String("screens")) return {"zamo_" + top, place, Library::Screens};
    return {"zamo_" + top + "_logic", place, Library::Logic};
}

bool mayInclude(const Library& from, const Library& to) {
    if (from.name == to.name || from.kind == Library::App) return true;
    switch (from.kind) {
        case Library::Core:
            return to.kind == Library::Core && to.level < from.level;
        case Library::PriceMath:
            return to.name == QLatin1String("zamo_base");
        case Library::Logic:
            return to.name == QLatin1String("zamo_base") ||
                   ((to.kind == Library::Logic || to.kind == Library::PriceMath) &&
                    to.level <= from.level);
        case Library::Screens:
            return to.kind == Library::Core ||
                   ((to.kind == Library::Logic || to.kind == Library::PriceMath) &&
                    to.level <= from.level);
        default:
            return false;
    }
}

// The Qt module that ships a header (<QWidget>, <QtWidgets/QWidget>), if one of those a
// widget-free library may not use.
QString guiModuleOf(const QString& header) {
    const QString qt = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    for (const char* module : {"QtWidgets", "QtGui", "QtSvg", "QtMultimedia"}) {
        const QString m = QString::fromLatin1(module);
        if (header.startsWith(m + '/') || QFile::exists(qt + '/' + m + '/' + header)) return m;
    }
    return {};
}

// What a library of this kind may not take from Qt.
bool qtModuleAllowed(const Library& from, const QString& module) {
    if (module.isEmpty()) return true;
    if (from.name == QLatin1String("zamo_base") || from.kind == Library::PriceMath) return false;
    if (from.kind == Library::Logic) return module == QLatin1String("QtGui");
    return true;
}

// Every include of a file: `#include`, `#  include`, `# include <…>`.
QStringList includesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression include(
        QStringLiteral("^[ \\t]*#[ \\t]*include[ \\t]*[<\"]([^>\"]+)[>\"]"),
        QRegularExpression::MultilineOption);
    QStringList out;
    const QString code = QString::fromUtf8(f.readAll());
    for (auto m = include.globalMatch(code); m.hasNext();) out << m.next().captured(1);
    return out;
}

struct Findings {
    QStringList wrong;  // "till/x.cpp -> items/y.h (zamo_till_logic may not use zamo_items_logic)"
    QSet<QString> libraries;  // every library a file was found in
};

Findings checkTree(const QString& src) {
    Findings out;
    const QStringList order = subsystemOrder(src);
    const QStringList tops = QDir(src).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QDirIterator it(src, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(src).relativeFilePath(it.next());
        if (path.contains(QLatin1String("_module/"))) continue;  // run-time modules of their own
        const Library from = libraryOf(path, order);
        if (from.kind == Library::Unknown) {
            out.wrong << path + " is in no library";
            continue;
        }
        out.libraries.insert(from.name);
        for (const QString& included : includesOf(src + '/' + path)) {
            const QString top = included.section('/', 0, 0);
            if (included.contains('/') && tops.contains(top)) {
                const Library to = libraryOf(included, order);
                if (!mayInclude(from, to))
                    out.wrong << path + " -> " + included + " (" + from.name + " may not use " +
                                     to.name + ")";
                continue;
            }
            const QString module = guiModuleOf(included);
            if (!qtModuleAllowed(from, module))
                out.wrong << path + " -> <" + included + "> (" + from.name + " may not use " +
                                 module + ")";
        }
    }
    return out;
}

}  // namespace

class LayeringTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theSourcesFollowTheGraph() {
        const QString src = qEnvironmentVariable("ZAMO_SOURCE_DIR") + "/src";
        QVERIFY2(QFile::exists(src + "/CMakeLists.txt"), qPrintable("no sources at " + src));
        const QStringList order = subsystemOrder(src);
        QVERIFY(order.contains("till") && order.contains("money"));
        const Findings found = checkTree(src);
        QVERIFY2(found.wrong.isEmpty(), qPrintable("\n" + found.wrong.join('\n')));
        // Every library is read: the core's three and both halves of each subsystem built.
        QStringList expected{"zamo_base", "zamo_ui", "zamo_shell", "zamo_price_math"};
        for (const QString& sub : order) {
            if (!QFile::exists(src + '/' + sub + "/CMakeLists.txt")) continue;
            // A subsystem with screens only so far has no logic library to read.
            QDirIterator code(src + '/' + sub, {"*.cpp"}, QDir::Files,
                              QDirIterator::Subdirectories);
            bool hasLogic = false;
            while (code.hasNext())
                if (!code.next().contains("/screens/")) hasLogic = true;
            if (hasLogic) expected << "zamo_" + sub + "_logic";
            if (QFile::exists(src + '/' + sub + "/screens")) expected << "zamo_" + sub;
        }
        for (const QString& lib : expected)
            QVERIFY2(found.libraries.contains(lib), qPrintable(lib + " has no file read"));
    }

    // Planted files in a small tree of the same shape: each wrong include is found, and the
    // edges the graph allows are not.
    void plantedIncludes_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found");  // empty: allowed

        QTest::newRow("logic on a later subsystem's logic")
            << "till/today/today_figures.cpp"
            << "#include \"items/item_photos.h\"\n"
            << "zamo_till_logic may not use zamo_items_logic";
        QTest::newRow("logic on its own screens")
            << "money/profit_prices.cpp"
            << "#include \"money/screens/profit_prices_page.h\"\n"
            << "zamo_money_logic may not use zamo_money";
        QTest::newRow("logic on the ui layer, spelt with spaces")
            << "items/item_record.cpp"
            << "#  include \"core/ui/flow_row.h\"\n"
            << "zamo_items_logic may not use zamo_ui";
        QTest::newRow("logic on the shell, in angle brackets")
            << "till/sale/sale_save.h"
            << "# include <core/shell/screens.h>\n"
            << "zamo_till_logic may not use zamo_shell";
        QTest::newRow("logic on Qt Widgets") << "signin/till/offline_login.cpp"
                                             << "#include <QWidget>\n"
                                             << "zamo_signin_logic may not use QtWidgets";
        QTest::newRow("logic on Qt Widgets by module path")
            << "till/sale/sale_body.cpp"
            << "#include <QtWidgets/QLabel>\n"
            << "zamo_till_logic may not use QtWidgets";
        QTest::newRow("the base on Qt Gui") << "core/api/api_session.cpp"
                                            << "#include <QColor>\n"
                                            << "zamo_base may not use QtGui";
        QTest::newRow("the base on the shell") << "core/state/app_section.cpp"
                                               << "#include \"core/shell/screens.h\"\n"
                                               << "zamo_base may not use zamo_shell";
        QTest::newRow("the ui layer on a subsystem") << "core/ui/flow_row.cpp"
                                                     << "#include \"till/sale/sale_body.h\"\n"
                                                     << "zamo_ui may not use zamo_till_logic";
        QTest::newRow("screens on another subsystem's screens")
            << "money/screens/dashboard_view.cpp"
            << "#include \"till/screens/sale_card.h\"\n"
            << "zamo_money may not use zamo_till";
        QTest::newRow("screens on a later subsystem's logic")
            << "till/screens/sale/item_grid.cpp"
            << "#include \"money/profit_prices.h\"\n"
            << "zamo_till may not use zamo_money_logic";
        QTest::newRow("the price arithmetic on a logic library")
            << "money/price_math.cpp"
            << "#include \"money/profit_prices.h\"\n"
            << "zamo_price_math may not use zamo_money_logic";
        QTest::newRow("a file in no library") << "core/elsewhere/x.cpp"
                                              << ""
                                              << "is in no library";

        QTest::newRow("screens on their logic, the core and Qt Widgets")
            << "items/screens/items_list_page.cpp"
            << "#include <QWidget>\n#include \"core/shell/navigator.h\"\n"
               "#include \"items/items_list.h\"\n"
            << "";
        QTest::newRow("logic on an earlier subsystem's logic and Qt Gui")
            << "money/profit_prices.cpp"
            << "#include <QColor>\n#include \"till/review/payment_account.h\"\n"
               "#include \"money/price_math.h\"\n"
            << "";
        QTest::newRow("the shell on the ui layer and the base")
            << "core/shell/screens.cpp"
            << "#include \"core/ui/flow_row.h\"\n#include \"core/state/app_section.h\"\n"
            << "";
    }
    void plantedIncludes() {
        QFETCH(QString, file);
        QFETCH(QString, code);
        QFETCH(QString, found);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString src = dir.path() + "/src";
        auto write = [&](const QString& path, const QString& text) {
            QVERIFY(QDir().mkpath(QFileInfo(src + '/' + path).path()));
            QFile f(src + '/' + path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        };
        write("CMakeLists.txt", "foreach(folder signin till items money staff)\nendforeach()\n");
        // The folders an include can point at exist, as they do in the real tree.
        for (const char* top : {"core/api", "signin", "till", "items", "money"})
            write(QString(top) + "/placeholder.h", "");
        write(file, code);
        const QStringList wrong = checkTree(src).wrong;
        if (found.isEmpty()) {
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        } else {
            QVERIFY2(wrong.size() == 1, qPrintable(wrong.join('\n') + " in " + src));
            QVERIFY2(wrong.first().contains(found), qPrintable(wrong.first()));
        }
    }

    // The checker itself, on planted code: each row is a piece of code and the lines where
    // the lambda it must report starts (capturing coroutine lambdas, lambdas inside co_await).
    void coroutineLambdaChecks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<int>>("capturing");
        QTest::addColumn<QList<int>>("insideCoAwait");
        using L = QList<int>;
        QTest::newRow("capture of this")
            << "auto f = [this]() -> QCoro::Task<> { co_return; };" << L{1} << L{};
        QTest::newRow("no capture")
            << "auto f = [](int a) -> QCoro::Task<int> { co_return a; };" << L{} << L{};
        QTest::newRow("blank capture list")
            << "auto f = [ ] ( ) -> QCoro::Task<> {};" << L{} << L{};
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
        QTest::newRow("coroutine function")
            << "auto open(int a) -> QCoro::Task<> { co_return; }" << L{} << L{};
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
                    wrong << QStringLiteral("%1:%2: coroutine lambda with captures")
                                 .arg(name)
                                 .arg(line);
                for (int line : zamo::test::lambdasInsideCoAwait(code))
                    wrong << QStringLiteral("%1:%2: lambda inside co_await; name it first")
                                 .arg(name)
                                 .arg(line);
            }
        }
        QVERIFY(files > 100);
        QVERIFY2(wrong.isEmpty(), qPrintable("\n" + wrong.join('\n')));
    }
};

QTEST_GUILESS_MAIN(LayeringTest)
#include "layering_test.moc"
