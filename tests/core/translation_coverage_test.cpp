// Every built-in text the code passes to zamo::tr has real Amharic in the
// tables, with the same placeholders.
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "core/i18n/translate.h"

namespace {

QString unescape(const QString& literal) {
    QString out;
    for (int i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\' && i + 1 < literal.size()) {
            const QChar n = literal[++i];
            out += n == 'n' ? QChar('\n') : n == 't' ? QChar('\t') : n;
        } else {
            out += literal[i];
        }
    }
    return out;
}

QSet<QString> placeholders(const QString& text) {
    static const QRegularExpression re(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    QSet<QString> out;
    for (auto it = re.globalMatch(text); it.hasNext();) out << it.next().captured(1);
    return out;
}

bool hasEthiopic(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x1200 && c.unicode() <= 0x139F) return true;
    return false;
}

}  // namespace

class TranslationCoverageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyTextHasAmharic() {
        // The app's sources, and the local server's refusals, which it words in Amharic
        // from the same tables.
        for (const char* folder : {"src", "localserver"}) checkFolder(folder);
    }

private:
    void checkFolder(const QString& folder) {
        const QString src = qEnvironmentVariable("ZAMO_SOURCE_DIR") + "/" + folder;
        QVERIFY2(QFile::exists(src), qPrintable("no sources at " + src));
        // zamo::tr("...") and ZAMO_TR_NOOP("..."), the literal possibly on the next line.
        static const QRegularExpression call(QStringLiteral(
            "(?:zamo::tr|ZAMO_TR_NOOP)\\(\\s*\"((?:[^\"\\\\]|\\\\.)*)\""));
        QStringList missing;
        int found = 0;
        QDirIterator it(src, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString code = QString::fromUtf8(f.readAll());
            for (auto m = call.globalMatch(code); m.hasNext();) {
                const QString english = unescape(m.next().captured(1));
                ++found;
                const auto am = zamo::amharicOf(english);
                const QString where = folder + "/" + QDir(src).relativeFilePath(path);
                if (!am) {
                    missing << where + ": \"" + english + "\" has no Amharic";
                } else if (!hasEthiopic(*am)) {
                    missing << where + ": \"" + english + "\" is not written in Amharic";
                } else if (placeholders(*am) != placeholders(english)) {
                    missing << where + ": \"" + english + "\" has other placeholders in Amharic";
                }
            }
        }
        QVERIFY(found > 0);
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable("\n" + missing.join('\n')));
    }

    // After a number Amharic takes the singular («1 ዕቃ», «5 ዕቃ»); a plural
    // noun there («1 ዕቃዎች») reads wrong at 1, and counts start at 1.
    void countsTakeTheSingular() {
        const QString folder = qEnvironmentVariable("ZAMO_SOURCE_DIR") + "/src/core/translations";
        static const QRegularExpression counted(QStringLiteral("\\{n\\}\\s+(\\S+)"));
        QStringList plural;
        int counts = 0;
        QDirIterator it(folder, {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QJsonObject table = QJsonDocument::fromJson(f.readAll()).object();
            for (auto e = table.begin(); e != table.end(); ++e) {
                const auto m = counted.match(e.value().toString());
                if (!m.hasMatch()) continue;
                ++counts;
                // Every plural ending (‑ኦች, ‑ዎች, ‑ቶች) ends in ች.
                if (m.captured(1).endsWith(QChar(0x127D)))
                    plural << QDir(folder).relativeFilePath(path) + ": \"" + e.key() + "\"";
            }
        }
        QVERIFY(counts > 0);
        QVERIFY2(plural.isEmpty(), qPrintable("\nplural after a number:\n" + plural.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TranslationCoverageTest)
#include "translation_coverage_test.moc"
