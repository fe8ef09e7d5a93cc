// Every built-in text the code passes to zamo::tr has real Amharic in the
// tables, with the same placeholders.
#include <QDirIterator>
#include <QFile>
#include <QHash>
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

// One text of a table file.
struct Entry {
    QString table;  // the table's folder, "1", "2" or "3"
    QString file;
    QString english;
    QString amharic;
    QString where() const { return table + "/" + file + ": \"" + english + "\""; }
};

QList<Entry> tableEntries() {
    const QString root = qEnvironmentVariable("ZAMO_SOURCE_DIR") + "/src/core/translations";
    QList<Entry> out;
    QStringList paths;
    for (QDirIterator it(root, {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        paths << QDir(root).relativeFilePath(it.next());
    paths.sort();  // the tables read their files in name order
    for (const QString& path : paths) {
        QFile f(root + "/" + path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject table = QJsonDocument::fromJson(f.readAll()).object();
        for (auto e = table.begin(); e != table.end(); ++e)
            out << Entry{path.section('/', 0, 0), path.section('/', 1), e.key(),
                         e.value().toString()};
    }
    return out;
}

// The clauses that start with a count: from "{n}" to the next stop, comma,
// semicolon or bracket.
QStringList countedClauses(const QString& amharic) {
    static const QRegularExpression clause(QStringLiteral("\\{n\\}[^።፤፣!?()\\n]*"));
    QStringList out;
    for (auto m = clause.globalMatch(amharic); m.hasNext();) out << m.next().captured(0).trimmed();
    return out;
}

// Plurals end in ‑ች (‑ኦች, ‑ዎች, ‑ቶች), or are the ‑ት/‑ታት plurals of time.
bool isPluralNoun(const QString& word) {
    static const QStringList timePlurals = {"ቀናት", "ሰዓታት", "ዓመታት", "ወራት", "ሳምንታት"};
    return word.endsWith(QChar(0x127D)) || timePlurals.contains(word);
}

// A verb that agrees with "they": ‑ሉ (ይሆናሉ), ‑ሙ… (ይጠቀሙበታል), ናቸው, ነበሩ,
// የላቸውም. (‑ዋል is left out: it is also the polite "he", «{name} … መጥተዋል».)
bool isPluralVerb(QString word) {
    while (!word.isEmpty() && !word.back().isLetterOrNumber()) word.chop(1);
    static const QRegularExpression plural(
        QStringLiteral("(ናቸው|ነበሩ|ላቸውም|ላቸዋል|ሉ|ሉም|ሙበታል|ሙበት|ሙታል)$"));
    return plural.match(word).hasMatch();
}

struct SourceFile {
    QString relative;  // inside its folder
    QString where;     // for messages
    QString code;
};

QList<SourceFile> sourceFiles(const QString& folder) {
    const QString root = qEnvironmentVariable("ZAMO_SOURCE_DIR") + "/" + folder;
    QList<SourceFile> out;
    for (QDirIterator it(root, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString relative = QDir(root).relativeFilePath(path);
        out << SourceFile{relative, folder + "/" + relative, QString::fromUtf8(f.readAll())};
    }
    return out;
}

// The lines of code (comments left out) where `re` matches.
QList<int> matchingLines(const QString& code, const QRegularExpression& re) {
    QList<int> lines;
    const QStringList all = code.split('\n');
    for (int n = 0; n < all.size(); ++n)
        if (!all[n].trimmed().startsWith("//") && re.match(all[n]).hasMatch()) lines << n + 1;
    return lines;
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

    // After a number Amharic takes the singular, the noun and the verb it ends
    // with alike: «1 ዕቃ ፎቶ የለውም», «5 ዕቃ ፎቶ የለውም». A plural there reads wrong
    // at 1 («1 ዕቃዎች», «1 ዕቃ ፎቶ የላቸውም»), and counts start at 1.
    void countsTakeTheSingular() {
        QStringList plural;
        int counts = 0;
        for (const Entry& e : tableEntries()) {
            for (const QString& clause : countedClauses(e.amharic)) {
                ++counts;
                const QStringList words =
                    clause.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
                // words[0] is the count itself.
                if (words.size() > 1 && isPluralNoun(words[1]))
                    plural << e.where() + ": plural noun «" + words[1] + "»";
                else if (words.size() > 2 && isPluralVerb(words.last()))
                    plural << e.where() + ": plural verb «" + words.last() + "»";
            }
        }
        QVERIFY(counts > 0);
        QVERIFY2(plural.isEmpty(), qPrintable("\nplural after a number:\n" + plural.join('\n')));
    }

    // A table reads its files in name order and the first text of a key wins,
    // so a second, different text of the same key would never show.
    void oneTextPerKey() {
        QHash<QString, Entry> first;
        QStringList clashes;
        for (const Entry& e : tableEntries()) {
            const QString key = e.table + QChar(0) + e.english;
            const auto it = first.constFind(key);
            if (it == first.constEnd())
                first.insert(key, e);
            else if (it->amharic != e.amharic)
                clashes << e.where() + " says «" + e.amharic + "», " + it->where() + " says «" +
                               it->amharic + "»";
        }
        QVERIFY2(clashes.isEmpty(), qPrintable("\n" + clashes.join('\n')));
    }

    // Amharic has its own colon, comma and semicolon (፦ ፣ ፤): neither a table nor
    // a join in the code puts a Latin one after Amharic words.
    void noLatinJoinsInAmharic() {
        static const QRegularExpression latinAfterAmharic(
            QStringLiteral("[\\x{1200}-\\x{139F}}»]\\s*[,:;](\\s|$)"));
        QStringList latin;
        for (const Entry& e : tableEntries())
            if (latinAfterAmharic.match(e.amharic).hasMatch())
                latin << e.where() + ": «" + e.amharic + "»";
        // Joins go through zamo::labelled and zamo::joinList instead.
        static const QRegularExpression codeJoin(QStringLiteral(
            "(QStringLiteral|QLatin1String|QString)\\(\\s*\"[,:] \"\\s*\\)|join\\(\\s*\"[,:] \"|"
            "\\+\\s*\"[,:] \"|\"[,:] \"\\s*\\+"));
        for (const SourceFile& f : sourceFiles(QStringLiteral("src")))
            for (const int line : matchingLines(f.code, codeJoin))
                latin << f.where + ":" + QString::number(line) + ": a Latin join in the code";
        QVERIFY2(latin.isEmpty(), qPrintable("\n" + latin.join('\n')));
    }

    // Amharic written straight into the code never meets the tables: every shown
    // text goes through zamo::tr or ZAMO_TR_NOOP. Kept out: texts the code picks
    // by language itself, lists that hold both languages side by side, and the
    // brand («ዛሞ»).
    void shownAmharicPassesTheTables() {
        static const QRegularExpression literal(QStringLiteral(
            "\"((?:[^\"\\\\\\n]|\\\\.)*[\\x{1200}-\\x{139F}](?:[^\"\\\\\\n]|\\\\.)*)\""));
        static const QRegularExpression marked(QStringLiteral("(zamo::tr|ZAMO_TR_NOOP)\\(\\s*$"));
        static const QStringList bothLanguages = {
            "core/catalog/business_types.cpp", "core/calendar/calendar_names.cpp",
            "money/dashboard_figures.cpp", "core/theme/theme_controller.cpp",
            "money/expenses/expense_categories.cpp"};
        QStringList bare;
        for (const SourceFile& f : sourceFiles(QStringLiteral("src"))) {
            if (bothLanguages.contains(f.relative) || f.relative.startsWith("core/i18n/")) continue;
            const QStringList lines = f.code.split('\n');
            for (int n = 0; n < lines.size(); ++n) {
                const QString& line = lines[n];
                if (line.trimmed().startsWith("//") || line.contains("isAmharic()") ||
                    line.contains("_am\""))
                    continue;
                for (auto m = literal.globalMatch(line); m.hasNext();) {
                    const auto hit = m.next();
                    if (hit.captured(1).contains(QChar(0x12DB))) continue;  // ዛ, the brand
                    if (marked.match(line.left(hit.capturedStart())).hasMatch()) continue;
                    bare << f.where + ":" + QString::number(n + 1) + ": \"" + hit.captured(1) +
                                "\"";
                }
            }
        }
        QVERIFY2(bare.isEmpty(), qPrintable("\nAmharic outside the tables:\n" + bare.join('\n')));
    }

private:
    void checkFolder(const QString& folder) {
        const QString src = qEnvironmentVariable("ZAMO_SOURCE_DIR") + "/" + folder;
        QVERIFY2(QFile::exists(src), qPrintable("no sources at " + src));
        // zamo::tr("...") and ZAMO_TR_NOOP("..."), the literal possibly on the next line.
        static const QRegularExpression call(
            QStringLiteral("(?:zamo::tr|ZAMO_TR_NOOP)\\(\\s*\"((?:[^\"\\\\]|\\\\.)*)\""));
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
};

QTEST_GUILESS_MAIN(TranslationCoverageTest)
#include "translation_coverage_test.moc"
