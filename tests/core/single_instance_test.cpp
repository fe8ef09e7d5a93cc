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

#include "core/platform/folder_lock.h"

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

    // Within one process too: a second lock on the file is refused while the first holds it,
    // and given once it lets go; a file that cannot be made is no lock.
    void theLockIsOneHolderAtATime() {
        QTemporaryDir folder;
        const QString path = folder.filePath("running.lock");
        zamo::FolderLock first(path);
        zamo::FolderLock second(path);
        QVERIFY(first.tryLock());
        QVERIFY(first.tryLock());
        QVERIFY(!second.tryLock());
        first.unlock();
        QVERIFY(second.tryLock());
        QVERIFY(!first.tryLock());

        zamo::FolderLock nowhere(folder.filePath("missing/folder/running.lock"));
        QVERIFY(!nowhere.tryLock());
        QVERIFY(!nowhere.isLocked());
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
        zamo::SingleInstance instance(QString::fromLocal8Bit(argv[2]));
        return instance.claim() ? 0 : kHandedOver;
    }
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "single_instance_test.moc"
