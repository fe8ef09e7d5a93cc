// zamo-local-server: the hosted service's stand-in for development and end-to-end tests.

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <QThread>
#include <csignal>
#include <cstdio>

#include "routes/settings.h"
#include "routes/till.h"
#include "server/local_server.h"
#include "server/migrations.h"

namespace {

// A signal handler may do next to nothing; it writes one byte into a socket pair, and the
// event loop, watching the other end, quits in its own time.
int signalPipe[2] = {-1, -1};

// write is one of the calls allowed inside a signal handler. The byte's value is not looked at;
// its arrival is the message.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

// Builds the path from signal to quit: onSignal writes to signalPipe[0], the notifier wakes on
// signalPipe[1] inside the event loop, and the loop ends. The socket pair must exist before the
// handlers are installed, or an early signal would write to descriptor -1. Gives false when the
// pair or either handler cannot be set up.
bool watchQuitSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return false;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier, &app] {
        // One signal is enough to quit, so the notifier is switched off first; further signals
        // just leave unread bytes in the socket.
        notifier->setEnabled(false);
        char byte;
        [[maybe_unused]] const auto read = ::read(signalPipe[1], &byte, 1);
        app.quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART a signal could make a blocking system call in progress fail with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0;
}

QString urlHost(const QHostAddress& address) {
    return address.protocol() == QAbstractSocket::IPv6Protocol ? "[" + address.toString() + "]"
                                                               : address.toString();
}

// What add-payment exits with, so a script forwarding messages can tell a message already
// recorded (done, nothing to send again) from one that could not be recorded (try later).
enum AddPaymentExit {
    kPaymentAdded = 0,
    kPaymentNotRecorded = 1,  // no database, a value the rules refuse, the database failing
    kPaymentBadArguments = 2,
    kPaymentDuplicate = 3,  // a payment with this reference is already recorded
};

// A server or another add-payment may hold the database's write lock for a moment; that is
// waited out, up to this long, instead of reported as a failure.
constexpr qint64 kBusyPatienceMs = 30'000;
// A short wait brings control back to addPayment's loop, which can then tell the user about the
// delay and measure it against the patience above.
constexpr int kBusyAttemptMs = 100;  // SQLite's own wait within one attempt
constexpr int kBusyPauseMs = 50;

// The outcome of one try. busy marks a failure worth repeating; with any other failure exit is
// final. A fresh value counts as not recorded, so an early return reports a failure without
// setting anything.
struct PaymentAttempt {
    AddPaymentExit exit = kPaymentNotRecorded;
    bool busy = false;
    QString message;  // on stdout when added, on stderr otherwise
};

// Makes one complete try: opens the database, migrates it and records the payment. The Database
// object lives for this one try, so the next try begins with a fresh one.
PaymentAttempt recordPayment(const QString& file, const zamo::local::IncomingPayment& payment) {
    PaymentAttempt attempt;
    zamo::local::Database db;
    db.setBusyTimeout(kBusyAttemptMs);
    // The order matters: migrate runs only on a database that opened. Either step may set busy,
    // which sends the caller round again.
    if (!db.open(file, &attempt.message, &attempt.busy) ||
        !zamo::local::migrate(db, &attempt.message, &attempt.busy)) {
        return attempt;
    }
    try {
        bool duplicate = false;
        std::optional<qint64> settled;
        const auto id =
            zamo::local::receivePayment(db, payment, &attempt.message, &settled, &duplicate);
        if (id) {
            attempt.exit = kPaymentAdded;
            attempt.message =
                QStringLiteral("payment %1 added to shop %2").arg(*id).arg(payment.shopId);
            // settled holds a value when the payment completed a waiting sale; the message then
            // has two lines, which addPayment prints as they are.
            if (settled) {
                attempt.message +=
                    QStringLiteral("\nsale %1, which was waiting for it, is settled").arg(*settled);
            }
        } else if (duplicate) {
            attempt.exit = kPaymentDuplicate;
        }
    } catch (const zamo::local::DbError& e) {
        // A lock met while recording arrives as an exception, whereas open and migrate report it
        // through their busy argument. Both end up in the same flag, so the caller needs only one
        // test.
        attempt.busy = e.kind() == zamo::local::DbError::Kind::Busy;
        attempt.message = QString::fromUtf8(e.what());
    }
    return attempt;
}

// zamo-local-server add-payment ...: the shop phone's stand-in. It writes one payment message
// into the data folder's database, also while a server runs on it, so payments can arrive
// without a phone.
int addPayment(QCoreApplication& app) {
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Adds an incoming Telebirr or CBE payment to a shop, as the shop's SMS phone would."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("add-payment"), QStringLiteral("The command."));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("The server's data folder. Required."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption shop(QStringLiteral("shop"),
                                  QStringLiteral("The shop's id. Required."), QStringLiteral("ID"));
    const QCommandLineOption amount(
        QStringLiteral("amount-santim"),
        QStringLiteral("The amount in santim (100 = 1 birr). Required."), QStringLiteral("N"));
    const QCommandLineOption sender(QStringLiteral("sender"),
                                    QStringLiteral("The payer's name. Required."),
                                    QStringLiteral("NAME"));
    const QCommandLineOption provider(QStringLiteral("provider"),
                                      QStringLiteral("telebirr or cbe. Required."),
                                      QStringLiteral("PROVIDER"));
    const QCommandLineOption reference(
        QStringLiteral("reference"),
        QStringLiteral("The transaction number; a second payment with it (blanks around it and "
                       "invisible characters left out) is refused with exit code 3."),
        QStringLiteral("TX"));
    const QCommandLineOption account(
        QStringLiteral("account"),
        QStringLiteral("The last four digits of the receiving CBE account; a payment to an "
                       "account the shop has not declared is held back."),
        QStringLiteral("LAST4"));
    parser.addOptions({data, shop, amount, sender, provider, reference, account});
    // process() ends the program itself on --help or an unknown option, so the code below sees
    // only options that parsed.
    parser.process(app);

    for (const QCommandLineOption* required : {&data, &shop, &amount, &sender, &provider}) {
        if (parser.value(*required).isEmpty()) {
            err << "zamo-local-server add-payment: --" << required->names().first()
                << " is required\n";
            return kPaymentBadArguments;
        }
    }
    bool shopOk = false, amountOk = false;
    zamo::local::IncomingPayment payment;
    // toLongLong refuses "12.5", "abc" and numbers beyond 64 bits but accepts "-5": only the form
    // is checked here, and the value goes on to receivePayment.
    payment.shopId = parser.value(shop).toLongLong(&shopOk);
    payment.amountSantim = parser.value(amount).toLongLong(&amountOk);
    if (!shopOk || !amountOk) {
        err << "zamo-local-server add-payment: --shop and --amount-santim need whole numbers\n";
        return kPaymentBadArguments;
    }
    payment.provider = parser.value(provider);
    payment.sender = parser.value(sender);
    // Assigned only when the option was given; otherwise the field keeps the default that
    // IncomingPayment gives it.
    if (parser.isSet(reference)) payment.reference = parser.value(reference);
    if (parser.isSet(account)) payment.account = parser.value(account);

    // An existing folder only: a mistyped path must not start an empty database.
    const QString file = QDir(parser.value(data)).filePath(QStringLiteral("zamo.sqlite"));
    if (!QFileInfo::exists(file)) {
        err << "zamo-local-server add-payment: no database at " << file
            << "; start the server with --data on that folder first\n";
        return kPaymentNotRecorded;
    }
    QElapsedTimer waiting;
    waiting.start();
    // Each round is one try. Success, a failure other than busy, or running out of patience
    // returns; only a busy try within the limit reaches the pause and goes round, which also sets
    // told.
    for (bool told = false;; told = true) {
        const PaymentAttempt attempt = recordPayment(file, payment);
        if (attempt.exit == kPaymentAdded) {
            std::fprintf(stdout, "%s\n", qPrintable(attempt.message));
            return kPaymentAdded;
        }
        // The clock is looked at after a try, so there is at least one, and the whole wait can run
        // past 30 seconds by the length of the last try.
        if (!attempt.busy || waiting.elapsed() > kBusyPatienceMs) {
            err << "zamo-local-server add-payment: "
                << (attempt.busy ? QStringLiteral("the database stayed busy for %1 s: ")
                                       .arg(kBusyPatienceMs / 1000)
                                 : QString())
                << attempt.message << "\n";
            // The exit code is the try's own: 3 for a duplicate, 1 for the rest, a database that
            // stayed busy included.
            return attempt.exit;
        }
        if (!told) {
            err << "zamo-local-server add-payment: the database is busy; trying again\n";
            // Without a flush the notice would sit in the stream's buffer until the command ended,
            // which can be some 30 seconds later.
            err.flush();
        }
        QThread::msleep(kBusyPauseMs);
    }
}

// zamo-local-server phone-change-done|offer-update --data DIR ...: what support and the
// operators would do, written into the data folder's database, also while a server runs on it.
int standInCommand(QCoreApplication& app, const QString& command) {
    QTextStream err(stderr);
    // main passes one of two commands, so anything other than phone-change-done is offer-update
    // here. This flag picks the options, the checks and the call below.
    const bool phone = command == QLatin1String("phone-change-done");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        phone ? QStringLiteral("Carries out an owner's waiting login phone change, as support "
                               "does after calling them; their fingerprint logins end.")
              : QStringLiteral("Offers a Windows installer as a new release; the server serves "
                               "the file itself, with its SHA-256."));
    parser.addHelpOption();
    parser.addPositionalArgument(command, QStringLiteral("The command."));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("The server's data folder. Required."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption phoneOption(
        QStringLiteral("phone"), QStringLiteral("The owner's login phone, old or new. Required."),
        QStringLiteral("P"));
    const QCommandLineOption file(QStringLiteral("file"),
                                  QStringLiteral("The installer. Required."), QStringLiteral("F"));
    const QCommandLineOption build(QStringLiteral("build"),
                                   QStringLiteral("Its build number. Required."),
                                   QStringLiteral("N"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Its version text. Required."),
                                     QStringLiteral("V"));
    parser.addOption(data);
    if (phone)
        parser.addOption(phoneOption);
    else
        parser.addOptions({file, build, version});
    parser.process(app);
    const QList<const QCommandLineOption*> required =
        phone ? QList<const QCommandLineOption*>{&data, &phoneOption}
              : QList<const QCommandLineOption*>{&data, &file, &build, &version};
    for (const QCommandLineOption* option : required) {
        if (parser.value(*option).isEmpty()) {
            err << "zamo-local-server " << command << ": --" << option->names().first()
                << " is required\n";
            return 2;
        }
    }
    // Starts true because phone-change-done skips the conversion and must still pass the test
    // below.
    bool buildOk = true;
    const int buildNumber = phone ? 0 : parser.value(build).toInt(&buildOk);
    // Text that is no number, a number too large for an int, 0 and negatives all end here with
    // exit code 2.
    if (!buildOk || (!phone && buildNumber <= 0)) {
        err << "zamo-local-server " << command << ": --build needs a whole number above 0\n";
        return 2;
    }
    const QString dbFile = QDir(parser.value(data)).filePath(QStringLiteral("zamo.sqlite"));
    if (!QFileInfo::exists(dbFile)) {
        err << "zamo-local-server " << command << ": no database at " << dbFile
            << "; start the server with --data on that folder first\n";
        return 1;
    }
    zamo::local::Database db;
    // The timeout covers the full 30000 ms at once, so this command has no retry loop like
    // addPayment's and prints no notice while it waits.
    db.setBusyTimeout(int(kBusyPatienceMs));
    QString problem;
    if (!db.open(dbFile, &problem) || !zamo::local::migrate(db, &problem)) {
        err << "zamo-local-server " << command << ": " << problem << "\n";
        return 1;
    }
    try {
        // Both calls answer with a problem text, empty on success, and the catch puts its own text
        // in the same variable, so one test below covers a refusal and a failing database.
        problem = phone ? zamo::local::completePhoneChange(db, parser.value(phoneOption))
                        : zamo::local::offerUpdate(db, parser.value(file), buildNumber,
                                                   parser.value(version));
    } catch (const zamo::local::DbError& e) {
        problem = QString::fromUtf8(e.what());
    }
    if (!problem.isEmpty()) {
        err << "zamo-local-server " << command << ": " << problem << "\n";
        return 1;
    }
    std::fprintf(stdout, "%s\n",
                 phone ? "the login phone is changed; its fingerprint logins ended"
                       : "the release is on offer");
    return 0;
}

// The port a data folder was served on, or 0 when none is remembered.
quint16 rememberedPort(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    bool ok = false;
    // At most 16 bytes are read, plenty for five digits and a newline. "8080\n" gives 8080, while
    // "70000" or text that is no number ends as 0.
    const uint port = QString::fromUtf8(f.read(16)).trimmed().toUInt(&ok);
    return ok && port <= 65535 ? quint16(port) : 0;
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a reader finds the old
// port or the new one, not half a number. A failure is passed over: the server runs on without the
// port being remembered.
void rememberPort(const QString& file, quint16 port) {
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QByteArray::number(port) + '\n');
        f.commit();
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // Whatever the server writes into its data folder (the database, its journal, photos, the
    // key) is for the one who runs it alone.
    ::umask(077);
    // The PDF files are painted, which needs a GUI application; the server has no window, so
    // it runs on the offscreen platform unless one is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zamo-local-server"));
    // The commands are recognised only as the first argument, and before the server's own parser
    // runs, because that one would reject options such as --shop.
    if (argc > 1 && qstrcmp(argv[1], "add-payment") == 0) return addPayment(app);
    if (argc > 1 &&
        (qstrcmp(argv[1], "phone-change-done") == 0 || qstrcmp(argv[1], "offer-update") == 0))
        return standInCommand(app, QString::fromUtf8(argv[1]));
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Answers the My Zamo app's API from a local SQLite database."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Port to listen on; 0 or absent picks a free one."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption dataOption(
        QStringLiteral("data"),
        QStringLiteral("Folder for the database (zamo.sqlite); created when absent. Required."),
        QStringLiteral("DIR"));
    const QCommandLineOption demoOption(
        QStringLiteral("demo"), QStringLiteral("Fill a demo business into an empty database."));
    const QCommandLineOption listenOption(
        QStringLiteral("listen"),
        QStringLiteral("Address to listen on; other machines can reach the server only when "
                       "this is given, e.g. 0.0.0.0."),
        QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption kdfOption(
        QStringLiteral("kdf-iterations"),
        QStringLiteral("PBKDF2 iterations for each password and PIN stored from now on; "
                       "default %1, at least %2 unless --demo or --test-data is given, at "
                       "most %3. Stored hashes keep the count they were made with, so a "
                       "folder stays readable whatever this is.")
            .arg(zamo::local::kDefaultPbkdf2Iterations)
            .arg(zamo::local::kMinimumPbkdf2Iterations)
            .arg(zamo::local::kMaximumPbkdf2Iterations),
        QStringLiteral("N"), QString::number(zamo::local::kDefaultPbkdf2Iterations));
    const QCommandLineOption testDataOption(
        QStringLiteral("test-data"),
        QStringLiteral("The data folder holds throw-away test data: --kdf-iterations may go "
                       "below %1, so a test's server starts at once.")
            .arg(zamo::local::kMinimumPbkdf2Iterations));
    const QCommandLineOption samePortOption(
        QStringLiteral("same-port"),
        QStringLiteral("Without --port, listen on the port this data folder was served on "
                       "last time (kept in DIR/port) while it is free, so a till connected "
                       "to it keeps its address across restarts."));
    parser.addOptions({portOption, dataOption, demoOption, listenOption, kdfOption, testDataOption,
                       samePortOption});
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // Checked while still a uint: narrowing 65536 to quint16 would give 0, which means any free
    // port.
    if (!portOk || port > 65535) {
        err << "zamo-local-server: --port needs a number from 0 to 65535\n";
        return 2;
    }
    const QHostAddress address(parser.value(listenOption));
    // QHostAddress parses addresses and looks up no names, so "localhost" comes out null and is
    // refused.
    if (address.isNull()) {
        err << "zamo-local-server: --listen needs an IP address, not " << parser.value(listenOption)
            << "\n";
        return 2;
    }
    if (parser.value(dataOption).isEmpty()) {
        err << "zamo-local-server: --data DIR is required\n";
        return 2;
    }

    bool kdfOk = false;
    zamo::local::LocalServerOptions options;
    options.dataDir = parser.value(dataOption);
    options.demo = parser.isSet(demoOption);
    options.testData = parser.isSet(testDataOption);
    // Only the form is settled here. The lowest count allowed depends on demo and testData, so
    // checkOptions gets them all together.
    options.pbkdf2Iterations = parser.value(kdfOption).toInt(&kdfOk);
    options.logRequests = true;
    QString error;
    if (!kdfOk) {
        err << "zamo-local-server: --kdf-iterations needs a whole number, not "
            << parser.value(kdfOption) << "\n";
        return 2;
    }
    // Refused before the folder is made, like every other bad argument.
    if (!zamo::local::checkOptions(options, &error)) {
        err << "zamo-local-server: " << error << "\n";
        return 2;
    }
    // Declared after app, so on every return from here the server is destroyed while the
    // application object still exists.
    zamo::local::LocalServer server(options);
    if (!server.open(&error)) {
        err << "zamo-local-server: " << error << "\n";
        return 1;
    }
    const QString portFile = QDir(options.dataDir).filePath(QStringLiteral("port"));
    const bool samePort = parser.isSet(samePortOption);
    quint16 listening = 0;
    // With nothing remembered this asks for port 0 and gets any free one. If the remembered port
    // is taken, listening stays 0 and the next line tries again with port 0. A --port other than 0
    // goes straight to the next line, and there is no second choice for it.
    if (samePort && port == 0) listening = server.listen(address, rememberedPort(portFile));
    if (listening == 0) listening = server.listen(address, quint16(port));
    // Saves the port really in use, so one picked by the system, or one named with --port, is what
    // the next --same-port start tries first.
    if (samePort && listening != 0) rememberPort(portFile, listening);
    if (listening == 0) {
        err << "zamo-local-server: cannot listen on " << address.toString() << ":" << port << "\n";
        return 1;
    }
    // Set up before the address is announced, so a script that sends SIGTERM right after reading
    // it gets an orderly quit. A signal arriving before exec() is not lost: its byte waits in the
    // socket until the event loop looks.
    if (!watchQuitSignals(app)) {
        err << "zamo-local-server: cannot watch for SIGINT and SIGTERM\n";
        return 1;
    }

    // Scripts read the port from this line, so it goes out at once.
    std::fprintf(stdout, "listening on http://%s:%u\n", qPrintable(urlHost(address)),
                 unsigned(listening));
    std::fflush(stdout);

    const int status = app.exec();
    // A quit signal ends exec() and not the process, which is what lets this close run.
    server.close();
    return status;
}
