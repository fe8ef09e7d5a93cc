// One copy of the app per settings folder: a second start, in a process of its own, hands
// over to the running copy and ends; once that copy is gone, or on another folder, a start
// runs.
#include "core/platform/single_instance.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr char kSecondStart[] = "--second-start";
constexpr int kHandedOver = 3;

// Starts this program again as a second copy on `folder`; its exit code says what it did.
int secondStart(const QString& folder) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {kSecondStart, folder});
    if (!process.waitForFinished(30000)) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSecondStartHandsOverAndEnds() {
        QTemporaryDir folder;
        auto running = std::make_unique<zamo::SingleInstance>(folder.path());
        QVERIFY(running->claim());
        QSignalSpy asked(running.get(), &zamo::SingleInstance::anotherStartAsked);
        QCOMPARE(secondStart(folder.path()), kHandedOver);
        QVERIFY(asked.count() == 1 || asked.wait(10000));

        // Another device's settings (another folder) run beside it.
        QTemporaryDir elsewhere;
        QCOMPARE(secondStart(elsewhere.path()), 0);

        // Once the running copy ended, a start on the folder runs.
        running.reset();
        QCOMPARE(secondStart(folder.path()), 0);
    }

    void theSameFolderGivesTheSameName() {
        QTemporaryDir a;
        QTemporaryDir b;
        QCOMPARE(zamo::SingleInstance::socketName(a.path()),
                 zamo::SingleInstance::socketName(a.path() + "/."));
        QVERIFY(zamo::SingleInstance::socketName(a.path()) !=
                zamo::SingleInstance::socketName(b.path()));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], kSecondStart) == 0) {
        // As the app starts: the lock is taken while the rest of the start goes on.
        zamo::SingleInstance instance(QString::fromLocal8Bit(argv[2]));
        instance.beginClaim();
        return instance.claim() ? 0 : kHandedOver;
    }
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "single_instance_test.moc"
