// The app itself, started as a shop owner starts it: on a device's first start (no settings
// yet) and on a later one, it shows its first page and ends cleanly when asked to. Every part
// of the start runs here, its threads and the ending included, which no screen's test covers:
// a crash at the end of every run once went unseen this way. The program runs as the tests do,
// under memcheck where scripts/memcheck-end-to-end asks for it, so a use of what is already
// freed at the end fails here too.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

class AppStartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsShowsItsFirstPageAndEndsCleanly() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        for (const char* start : {"first start", "later start"}) {
            QProcess app;
            auto env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("XDG_CONFIG_HOME", home.path());
            env.insert("XDG_DATA_HOME", home.path());
            // Ends the app once its first page has been drawn.
            env.insert("ZAMO_REPORT_FIRST_FRAME", "1");
            app.setProcessEnvironment(env);
            app.start(QStringLiteral(ZAMO_RUN_TEST), {QStringLiteral(ZAMO_APP_PATH)});
            QVERIFY2(app.waitForFinished(600000), start);
            const QByteArray said = app.readAllStandardOutput();
            QVERIFY2(app.exitStatus() == QProcess::NormalExit,
                     qPrintable(QString("%1: %2").arg(start, app.readAllStandardError())));
            QCOMPARE(app.exitCode(), 0);
            QVERIFY2(said.contains("first-frame-ms"), start);
        }
    }
};

QTEST_GUILESS_MAIN(AppStartTest)
#include "app_start_end_to_end_test.moc"
