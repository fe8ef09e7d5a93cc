// The core's layers as the linker sees them, checked on the includes too: a
// header that points upward would compile where the libraries happen to be on
// the include path, and tie a lower layer to a higher one.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Layer {
    QStringList folders;  // under src/
    QStringList mayInclude;
};

// Each layer may include itself and what lies below it.
const QList<Layer>& layers() {
    static const QStringList base{"core/api", "core/i18n", "core/rules", "core/settings",
                                  "core/catalog", "core/calendar", "core/platform", "core/state",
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
};

QTEST_GUILESS_MAIN(LayeringTest)
#include "layering_test.moc"
