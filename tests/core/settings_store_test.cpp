// The device store on its own: typed values, writes skipped when nothing changes, a write that
// survives the process being killed, a damaged database never read as values, and the values
// of an earlier version's INI file taken over.
#include "core/settings/settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <cstdio>
#include <limits>

#include "support/settings_sandbox.h"

using namespace zamo;

namespace {

enum class Kind { text, number, flag, json };

void put(SettingsStore& s, Kind kind, const QString& key, const QVariant& v) {
    switch (kind) {
        case Kind::text:
            s.setText(key, v.toString());
            break;
        case Kind::number:
            s.setNumber(key, v.toLongLong());
            break;
        case Kind::flag:
            s.setFlag(key, v.toBool());
            break;
        case Kind::json:
            s.setJson(key, v.toJsonValue());
            break;
    }
}

// The value read as `kind`, or an invalid QVariant when the key is absent.
QVariant get(const SettingsStore& s, Kind kind, const QString& key) {
    auto wrap = [](const auto& v) { return v ? QVariant::fromValue(*v) : QVariant(); };
    switch (kind) {
        case Kind::text:
            return wrap(s.text(key));
        case Kind::number:
            return wrap(s.number(key));
        case Kind::flag:
            return wrap(s.flag(key));
        case Kind::json:
            return wrap(s.json(key));
    }
    return {};
}

QJsonArray shopItems(int count) {
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(QJsonObject{{"id", i + 1},
                                 {"name", QStringLiteral("ዕቃ %1").arg(i + 1)},
                                 {"price_santim", 500 + i * 25}});
    return items;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes, qint64 at = -1) {
    QFile f(path);
    QVERIFY(f.open(at < 0 ? QIODevice::WriteOnly : QIODevice::ReadWrite));
    if (at >= 0) QVERIFY(f.seek(at));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The permission bits of a file in octal, as `ls` and `chmod` write them; empty when it is
// not there.
QString modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return QString::number(st.st_mode & 07777, 8);
}

// Collects the warnings logged while it lives.
class WarningLog {
public:
    WarningLog() {
        lines().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg) lines() << text;
            });
    }
    ~WarningLog() { qInstallMessageHandler(previous_); }
    static QStringList& lines() {
        static QStringList all;
        return all;
    }

private:
    QtMessageHandler previous_;
};

// The child's part of the kill test: writes, says so, then dies without closing the store.
int writeThenDie(const QString& how, const QString& path) {
    SettingsStore store(path);
    store.setText("lang", "am");
    store.setNumber("shopId", 7);
    store.setFlag("calHolidays", false);
    store.setJson("shopCache", QJsonObject{{"services", shopItems(2000)}});
    std::fputs("written\n", stdout);
    std::fflush(stdout);
    if (how == QLatin1String("--write-then-exit")) _exit(0);
    std::getchar();  // waits for the parent's kill
    return 1;
}

// The child's part of the end test: the app's shared store, asked for as the app asks for it,
// written to, and left open to the end of the process.
int writeSharedThenReturn(const QString& path) {
    SettingsStore::sharedFolder();
    SettingsStore::useFile(path);
    SettingsStore::shared().setText("lang", "en");
    return 0;
}

// Keys and values as the INI store of earlier versions wrote them.
void writeOldIni(const QString& path, const QList<std::pair<QString, QString>>& values) {
    QSettings ini(path, QSettings::IniFormat);
    for (const auto& [key, value] : values)
        ini.setValue(QString::fromLatin1(key.toUtf8().toPercentEncoding("", "/\\")), value);
    ini.sync();
    QCOMPARE(ini.status(), QSettings::NoError);
}

}  // namespace

class SettingsStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        sandbox_ = std::make_unique<test::SettingsSandbox>();
        path_ = sandbox_->dir() + "/settings.db";
    }

    void valuesKeepTheirType_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << Kind::text << QVariant(QStringLiteral("ሰላም, \"x\"; y=z\n"));
        QTest::newRow("empty text") << Kind::text << QVariant(QString());
        QTest::newRow("number") << Kind::number << QVariant(qint64(42));
        QTest::newRow("negative number") << Kind::number << QVariant(qint64(-1));
        QTest::newRow("largest number")
            << Kind::number << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("flag true") << Kind::flag << QVariant(true);
        QTest::newRow("flag false") << Kind::flag << QVariant(false);
        QTest::newRow("json object")
            << Kind::json << QVariant(QJsonValue(QJsonObject{{"shop", QJsonObject{{"id", 1}}}}));
        QTest::newRow("json list") << Kind::json << QVariant(QJsonValue(QJsonArray{1, "two"}));
        QTest::newRow("json scalar") << Kind::json << QVariant(QJsonValue("1"));
    }
    void valuesKeepTheirType() {
        QFETCH(Kind, kind);
        QFETCH(QVariant, value);
        const QString key = QStringLiteral("acImg:https://cdn/x/y.png?w=1");
        {
            SettingsStore store(path_);
            put(store, kind, key, value);
            QCOMPARE(get(store, kind, key), value);
        }
        const SettingsStore again(path_);
        QCOMPARE(get(again, kind, key), value);
        QCOMPARE(again.keys(), QStringList{key});
        for (Kind other : {Kind::text, Kind::number, Kind::flag, Kind::json})
            if (other != kind) QVERIFY_THROWS_EXCEPTION(SettingsTypeError, get(again, other, key));
    }

    void absentKeysGiveNothingOrTheFallback() {
        SettingsStore store(path_);
        store.setText("there", "x");
        store.remove("there");
        for (Kind kind : {Kind::text, Kind::number, Kind::flag, Kind::json})
            QVERIFY(!get(store, kind, "there").isValid());
        QCOMPARE(store.textOr("there", "fallback"), QString("fallback"));
        QCOMPARE(store.numberOr("there", 5), qint64(5));
        QCOMPARE(store.flagOr("there", true), true);
        QVERIFY(!store.contains("there"));
        QVERIFY(!SettingsStore(path_).contains("there"));
    }

    // Counted by the store and seen in the write-ahead log, which any write would lengthen.
    void unchangedWritesTouchNothing_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<int>("writes");
        QTest::newRow("same text") << Kind::text << QVariant("am") << QVariant("am") << 0;
        QTest::newRow("other text") << Kind::text << QVariant("am") << QVariant("en") << 1;
        QTest::newRow("same number")
            << Kind::number << QVariant(qint64(7)) << QVariant(qint64(7)) << 0;
        QTest::newRow("other number")
            << Kind::number << QVariant(qint64(7)) << QVariant(qint64(8)) << 1;
        QTest::newRow("same flag") << Kind::flag << QVariant(false) << QVariant(false) << 0;
        QTest::newRow("other flag") << Kind::flag << QVariant(false) << QVariant(true) << 1;
        const QJsonValue cache = QJsonObject{{"services", shopItems(50)}};
        QTest::newRow("same shop cache") << Kind::json << QVariant(cache) << QVariant(cache) << 0;
        QTest::newRow("other shop cache")
            << Kind::json << QVariant(cache) << QVariant(QJsonValue(QJsonObject{})) << 1;
    }
    void unchangedWritesTouchNothing() {
        QFETCH(Kind, kind);
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(int, writes);
        SettingsStore store(path_);
        put(store, kind, "key", first);
        const int before = store.writeCount();
        const QByteArray log = bytesOf(path_ + "-wal");
        put(store, kind, "key", second);
        QCOMPARE(store.writeCount() - before, writes);
        QCOMPARE(bytesOf(path_ + "-wal") == log, writes == 0);
        QCOMPARE(get(SettingsStore(path_), kind, "key"), second);
    }

    void removingWhatIsAbsentTouchesNothing() {
        SettingsStore store(path_);
        store.remove("never");
        store.clear();
        QCOMPARE(store.writeCount(), 0);
        store.setText("a", "1");
        store.setText("a", "1");
        store.remove("a");
        store.remove("a");
        store.clear();
        QCOMPARE(store.writeCount(), 2);
    }

    // A child process writes, says so and is killed (or ends without closing anything);
    // everything it wrote reads back here. A torn tail on the log, as a kill in the middle of
    // a later write leaves it, is not read as a value.
    void writtenValuesSurviveAKill_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("tornLog");
        QTest::newRow("killed") << "--write-then-wait" << false;
        QTest::newRow("exits without closing") << "--write-then-exit" << false;
        QTest::newRow("killed, log torn after") << "--write-then-wait" << true;
    }
    void writtenValuesSurviveAKill() {
        QFETCH(QString, how);
        QFETCH(bool, tornLog);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {how, path_});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        while (!said.contains("written\n") && child.waitForReadyRead(20000))
            said += child.readAllStandardOutput();
        QCOMPARE(said, QByteArray("written\n"));
        child.kill();
        QVERIFY(child.waitForFinished());
        if (how == "--write-then-wait") QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFileInfo(path_ + "-wal").size() > 0);  // nothing was checkpointed on a close
        if (tornLog)
            writeBytes(path_ + "-wal", QByteArray(3000, '\x5a'), QFileInfo(path_ + "-wal").size());

        const SettingsStore store(path_);
        QCOMPARE(store.text("lang"), std::optional<QString>("am"));
        QCOMPARE(store.number("shopId"), std::optional<qint64>(7));
        QCOMPARE(store.flag("calHolidays"), std::optional<bool>(false));
        QCOMPARE(store.json("shopCache")->toObject()["services"].toArray(), shopItems(2000));
        QCOMPARE(store.keys().size(), 4);
        QVERIFY(store.setAsideFile().isEmpty());
    }

    // The shared store is still open when main returns; closing it then must not touch what
    // Qt has already taken down (every start of the app ended in a crash that way).
    void aProcessEndsCleanlyWithTheSharedStoreOpen() {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--shared-then-return", path_});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(SettingsStore(path_).text("lang"), std::optional<QString>("en"));
    }

    void damagedStoreIsSetAsideNotRead_data() {
        QTest::addColumn<int>("damage");  // 0 garbage, 1 cut short, 2 a page overwritten
        QTest::newRow("garbage") << 0;
        QTest::newRow("cut short") << 1;
        QTest::newRow("page overwritten") << 2;
    }
    void damagedStoreIsSetAsideNotRead() {
        QFETCH(int, damage);
        if (damage == 0) {
            writeBytes(path_, QByteArray("lang=s:am\n").repeated(500));
        } else {
            {
                SettingsStore store(path_);
                for (int i = 0; i < 40; ++i)
                    store.setText(QStringLiteral("key%1").arg(i),
                                  QString(300, QChar('a' + i % 26)));
                store.setJson("shopCache", QJsonObject{{"services", shopItems(300)}});
            }  // closed: everything is in the database file itself
            QVERIFY(!QFile::exists(path_ + "-wal"));
            const QByteArray whole = bytesOf(path_);
            QVERIFY(whole.size() > 8 * 4096);
            if (damage == 1) writeBytes(path_, whole.left(whole.size() / 2));
            if (damage == 2) writeBytes(path_, QByteArray(4096, '\xff'), 2 * 4096);
        }
        const QByteArray damaged = bytesOf(path_);

        WarningLog warnings;
        SettingsStore store(path_);
        QVERIFY2(!store.setAsideFile().isEmpty(), qPrintable(warnings.lines().join('\n')));
        QVERIFY(warnings.lines().join('\n').contains("damaged"));
        QCOMPARE(store.keys(), QStringList());
        QVERIFY(!store.text("lang") && !store.text("key1") && !store.json("shopCache"));
        QVERIFY(QFileInfo(store.setAsideFile()).fileName().startsWith("settings.db.corrupt-"));
        QCOMPARE(bytesOf(store.setAsideFile()), damaged);

        // The fresh store is a sound one.
        QVERIFY(store.isSaving());
        store.setText("lang", "en");
        const SettingsStore again(path_);
        QVERIFY(again.setAsideFile().isEmpty());
        QCOMPARE(again.keys(), QStringList{"lang"});
    }

    // No folder to write in: nothing is moved or created, the run goes on with what it writes.
    void storeThatCannotOpenKeepsValuesForTheRun() {
        const QString path = sandbox_->dir() + "/no-such-folder/settings.db";
        WarningLog warnings;
        SettingsStore store(path);
        QVERIFY(!warnings.lines().isEmpty());
        QVERIFY(!store.isSaving());
        QVERIFY(store.setAsideFile().isEmpty());
        store.setText("lang", "en");
        store.setText("lang", "en");
        QCOMPARE(store.text("lang"), std::optional<QString>("en"));
        QCOMPARE(store.writeCount(), 0);
        QCOMPARE(QDir(sandbox_->dir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    // The offline login records are hashes of four-digit PINs: another user of the computer who
    // could read any of the files would try them all in seconds. The log and its index appear
    // with the first write, after opening.
    void filesAreReadableByTheirUserOnly_data() {
        QTest::addColumn<bool>("leftOpenByAnEarlierVersion");
        QTest::newRow("new store") << false;
        QTest::newRow("store an earlier version left readable") << true;
    }
    void filesAreReadableByTheirUserOnly() {
        QFETCH(bool, leftOpenByAnEarlierVersion);
        if (leftOpenByAnEarlierVersion) {
            {
                SettingsStore old(path_);
                old.setText("lang", "am");
            }
            // As a killed process leaves them: an empty log and index beside the database.
            for (const char* part : {"-wal", "-shm"}) writeBytes(path_ + part, {});
            for (const char* part : {"", "-wal", "-shm"}) {
                QVERIFY(::chmod(QFile::encodeName(path_ + part).constData(), 0644) == 0);
                QCOMPARE(modeOf(path_ + part), QString("644"));
            }
        }
        SettingsStore store(path_);
        store.setJson("offlineLogins", QJsonObject{{"owner", QJsonObject{{"hash", "ab"}}}});
        QVERIFY(store.isSaving());
        for (const char* part : {"", "-wal", "-shm"}) {
            const QString file = path_ + part;
            QVERIFY2(QFile::exists(file), qPrintable(file));
            QCOMPARE(modeOf(file), QString("600"));
        }
    }

    void earlierIniValuesAreImportedOnce() {
        const QString ini = sandbox_->dir() + "/settings.ini";
        const QString picture = QStringLiteral("acImg:https://cdn.example/a/b.png?w=1");
        writeOldIni(ini, {{"lang", "s:am"},
                          {"shopName", QStringLiteral("s:ሰላም, ሱቅ")},
                          {"shopId", "i:42"},
                          {"calHolidays", "b:0"},
                          {"shopCache", R"(j:{"shop":{"name":"Abebe"}})"},
                          {picture, "s:AAAA"},
                          {"untyped", "plain"}});
        WarningLog warnings;
        {
            SettingsStore store(path_, ini);
            QCOMPARE(store.text("lang"), std::optional<QString>("am"));
            QCOMPARE(store.text("shopName"), std::optional<QString>(QStringLiteral("ሰላም, ሱቅ")));
            QCOMPARE(store.number("shopId"), std::optional<qint64>(42));
            QCOMPARE(store.flag("calHolidays"), std::optional<bool>(false));
            QCOMPARE(store.json("shopCache")->toObject()["shop"].toObject()["name"].toString(),
                     QString("Abebe"));
            QCOMPARE(store.text(picture), std::optional<QString>("AAAA"));
            QVERIFY_THROWS_EXCEPTION(SettingsTypeError, store.text("shopId"));
            QVERIFY(!store.contains("untyped"));
        }
        QVERIFY(warnings.lines().join('\n').contains("untyped"));
        QVERIFY(!QFile::exists(ini));
        QVERIFY(QFile::exists(ini + ".imported"));
        QCOMPARE(modeOf(ini + ".imported"), QString("600"));

        // Taken over into the database, and never again: an INI file that shows up later is
        // not read over what the device has since written.
        SettingsStore(path_).setText("lang", "en");
        writeOldIni(ini, {{"lang", "s:om"}, {"other", "s:x"}});
        const SettingsStore again(path_, ini);
        QCOMPARE(again.text("lang"), std::optional<QString>("en"));
        QCOMPARE(again.number("shopId"), std::optional<qint64>(42));
        QVERIFY(!again.contains("other"));
        QVERIFY(QFile::exists(ini));
    }

private:
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    QString path_;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]).startsWith("--write-then-"))
        return writeThenDie(QString::fromLatin1(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--shared-then-return") == 0)
        return writeSharedThenReturn(QString::fromLocal8Bit(argv[2]));
    SettingsStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "settings_store_test.moc"
