// The local server's answers to the home shell: the demo business it reads, who may ask what,
// the inbox fed by the shop phone's stand-in, and the add-payment command itself.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

#include "route_call.h"
#include "routes/shell.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::http::HttpRequest;
using zamo::http::HttpResponse;
using zamo::local::IncomingPayment;
using zamo::local::LocalServer;

namespace {

using zamo::test::Reply;

// The demo holds a payment back for its undeclared CBE account …5521, for the owner's
// question card; the rows a test adds stand beside it.
QJsonArray besideTheDemosHeldAccount(const QJsonArray& asked) {
    // Leaves out the rows for that one account and keeps the others in their order, so a test can
    // compare the whole remaining list with the rows it caused itself.
    QJsonArray out;
    for (const QJsonValue& row : asked)
        if (row["last4"].toString() != QLatin1String("5521")) out.append(row);
    return out;
}

}  // namespace

// Payments are added in two ways, by calling addIncomingPayment in this process and by running the
// server's program as a separate one. Both write to the database of the running server, and the
// results are read back through its routes or by counting rows.
class HomeRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and each data row. Some tests rely on the demo's contents as
    // they are at the start, such as the two payments waiting in the inbox, so a row must not see
    // what the row before it added.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        const zamo::test::DemoTokens tokens = zamo::test::demoTokens(server_);
        shop_ = tokens.shop;
        owner_ = tokens.owner;
        cashier_ = tokens.cashier;
    }
    void cleanup() { server_.stop(); }

    void demoOwnerHasTwoBusinesses() {
        const Reply shops = get("/auth/owner/shops", owner_);
        QCOMPARE(shops.status, 200);
        QCOMPARE(shops.array().size(), 2);
        QSet<QString> verticals;
        // Exactly one shop may be marked current, and it has to be the one the owner's token was
        // issued for.
        int current = 0;
        for (const QJsonValue& v : shops.array()) {
            const QJsonObject s = v.toObject();
            verticals << s["vertical"].toString();
            QVERIFY(!s["name"].toString().isEmpty());
            QVERIFY(s.contains("address"));
            if (s["current"].toBool()) {
                ++current;
                QCOMPARE(s["id"].toInteger(), shop_);
            }
        }
        QCOMPARE(current, 1);
        // A set keeps each value once, so two entries mean that the two businesses are of
        // different kinds.
        QCOMPARE(verticals.size(), 2);
    }

    void demoShopHasItemsInThreeCategoriesAndWorkers() {
        const Reply items = get("/services", cashier_);
        QCOMPARE(items.status, 200);
        QSet<QString> categories;
        for (const QJsonValue& v : items.array()) {
            const QJsonObject item = v.toObject();
            categories << item["category"].toString();
            QVERIFY(item["price_santim"].toInteger() > 0);
            QVERIFY(item["active"].isBool());
        }
        // These are the demo's own figures: a demo with another item or category needs new numbers
        // here.
        QCOMPARE(items.array().size(), 12);
        QCOMPARE(categories.size(), 3);

        const Reply staff = get("/employees", cashier_);
        int activeWorkers = 0;
        for (const QJsonValue& v : staff.array()) {
            const QJsonObject e = v.toObject();
            // A cashier may read this list, so neither the PIN nor its hash may be in it under
            // either key.
            QVERIFY(!e.contains("pin_hash") && !e.contains("pin"));
            if (e["role"] == QJsonValue("barber") && e["active"].toBool()) ++activeWorkers;
        }
        QVERIFY(activeWorkers >= 2);
        QVERIFY(staff.array().size() > activeWorkers);  // cashiers and someone who left

        const QJsonObject shop = get("/shop", cashier_).object();
        QCOMPARE(shop["id"].toInteger(), shop_);
        QCOMPARE(shop["vertical"].toString(), QString("barbershop"));
        QVERIFY(!shop["name"].toString().isEmpty());
        QVERIFY(!shop["owner_name"].toString().isEmpty());
    }

    // The path is also the name of its row, so a failure shows which route gave the wrong answer.
    // The owner has no column because the test expects 200 for each path.
    void whoMayAsk_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("cashier");
        QTest::addColumn<int>("nobody");
        // Both roles may read these; only a caller without a token is turned away.
        for (const char* path : {"/shop", "/employees", "/services", "/inbox", "/inbox/hints",
                                 "/bookings/latest", "/orders/latest", "/notices/count"})
            QTest::newRow(path) << path << 200 << 401;
        // Only the owner may read these. The two refusals differ: 403 for a cashier who is known
        // but not allowed, 401 for a caller who isn't known.
        for (const char* path : {"/accounts/unknown", "/support/status", "/auth/owner/shops"})
            QTest::newRow(path) << path << 403 << 401;
    }
    void whoMayAsk() {
        QFETCH(QString, path);
        QFETCH(int, cashier);
        QFETCH(int, nobody);
        QCOMPARE(get(path, owner_).status, 200);
        QCOMPARE(get(path, cashier_).status, cashier);
        // An empty token goes to callRoute as it is, which makes this the request of someone not
        // signed in.
        QCOMPARE(get(path, {}).status, nobody);
    }

    // isDouble is true for any JSON number. A missing key reads as Undefined and fails, so each
    // check covers both that the key is there and that it holds a number.
    void pollsAnswerInTheShapeTheShellReads() {
        const QJsonObject orders = get("/orders/latest", owner_).object();
        // The key is passed as the message, since a failure inside the loop wouldn't otherwise say
        // which of the four was wrong.
        for (const char* key : {"latest_id", "new", "offers", "latest_offer_id"})
            QVERIFY2(orders[key].isDouble(), key);
        QVERIFY(get("/bookings/latest", owner_).object()["latest_id"].isDouble());
        QVERIFY(get("/notices/count", owner_).object()["unread"].isDouble());
        QVERIFY(get("/support/status", owner_).object()["unread"].isDouble());
        QVERIFY(get("/inbox/hints", owner_).json.isObject());
    }

    void addedPaymentsReachTheInbox() {
        const int before = int(get("/inbox", cashier_).array().size());
        QVERIFY(before >= 1);  // the demo has payments waiting
        QString error;
        // The fields are shop, provider, amount, sender, reference and account. The account is
        // left out, so the payment goes to the inbox and isn't held back as one for an undeclared
        // account.
        const auto id = zamo::local::addIncomingPayment(
            server_->db(), {shop_, "telebirr", 12550, "Sara Bekele", QString("TX1"), {}}, &error);
        // The result is an optional: empty means refused, with the reason in error. It has to be
        // checked here because *id is read below.
        QVERIFY2(id, qPrintable(error));
        const QJsonArray inbox = get("/inbox", cashier_).array();
        QCOMPARE(inbox.size(), before + 1);
        const QJsonObject newest = inbox.first().toObject();  // newest first
        QCOMPARE(newest["id"].toInteger(), *id);
        QCOMPARE(newest["amount_santim"].toInteger(), 12550);
        QCOMPARE(newest["payer_name"].toString(), QString("Sara Bekele"));
        QCOMPARE(newest["provider"].toString(), QString("telebirr"));
        QVERIFY(QDateTime::fromString(newest["received_at"].toString(), Qt::ISODate).isValid());
    }

    // Two values only mark a default: shop 0 becomes the demo shop and an empty account is left
    // unset. The reference can't be marked like that, since an empty one is itself a case to
    // refuse, so it is a QVariant that can also be null.
    void refusedPayments_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<qint64>("santim");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("account");
        QTest::addColumn<qint64>("shop");
        QTest::addColumn<QVariant>("reference");  // null: none given
        QTest::newRow("unknown provider") << "mpesa" << qint64(100) << "A"
                                          << "" << qint64(0) << QVariant();
        QTest::newRow("zero amount") << "cbe" << qint64(0) << "A"
                                     << "" << qint64(0) << QVariant();
        QTest::newRow("no sender") << "cbe" << qint64(100) << "  "
                                   << "" << qint64(0) << QVariant();
        // Four characters long but not four digits, so checking the length alone would let it
        // through.
        QTest::newRow("account not four digits") << "cbe" << qint64(100) << "A"
                                                 << "78x2" << qint64(0) << QVariant();
        QTest::newRow("no such shop") << "cbe" << qint64(100) << "A"
                                      << "" << qint64(999) << QVariant();
        QTest::newRow("negative amount") << "telebirr" << qint64(-15000) << "A"
                                         << "" << qint64(0) << QVariant();
        // One santim above the limit. The limit itself is accepted in
        // theLargestPaymentsKeepTheTotalsReadable, so the two tests fix the border from both
        // sides.
        QTest::newRow("amount beyond any payment")
            << "telebirr" << zamo::local::kMaxPaymentSantim + 1 << "A"
            << "" << qint64(0) << QVariant();
        // Sent to 9999, an account whose held payments are added up: adding even 1 to this amount
        // would no longer fit in a qint64.
        QTest::newRow("largest qint64 amount") << "cbe" << std::numeric_limits<qint64>::max() << "A"
                                               << "9999" << qint64(0) << QVariant();
        // A QVariant that holds an empty string isn't null, so the test sets the reference to "".
        // A reference that is given has to say something; one that isn't given at all is accepted.
        QTest::newRow("empty reference") << "telebirr" << qint64(100) << "A"
                                         << "" << qint64(0) << QVariant(QString(""));
        QTest::newRow("blank reference") << "telebirr" << qint64(100) << "A"
                                         << "" << qint64(0) << QVariant(QString("   "));
    }
    void refusedPayments() {
        QFETCH(QString, provider);
        QFETCH(qint64, santim);
        QFETCH(QString, sender);
        QFETCH(QString, account);
        QFETCH(qint64, shop);
        QFETCH(QVariant, reference);
        // Starts with neither reference nor account and sets each only if the row has one. Without
        // that, every row would carry an empty reference and be refused for that reason and not
        // its own.
        IncomingPayment p{shop ? shop : shop_, provider, santim, sender, {}, {}};
        if (!account.isEmpty()) p.account = account;
        if (!reference.isNull()) p.reference = reference.toString();
        // Counts the payments table and not the inbox, because a payment held back for an unknown
        // account would be stored without showing in the inbox.
        const qint64 before = server_->db().scalar("SELECT COUNT(*) FROM payments").toLongLong();
        QString error;
        QVERIFY(!zamo::local::addIncomingPayment(server_->db(), p, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(server_->db().scalar("SELECT COUNT(*) FROM payments").toLongLong(), before);
    }

    // The same message forwarded again must not count twice, however its number is padded;
    // a number is its provider's, so the other provider's same text is another payment.
    void aRepeatedReferenceIsRefused_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("againProvider");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same text") << "FT77"
                                   << "FT77"
                                   << "cbe" << true;
        // Here blanks at the ends are the only difference. Trimming deals with them, but not with
        // the invisible characters in the rows below.
        QTest::newRow("blanks around the repeat") << "FT77"
                                                  << " FT77\t"
                                                  << "cbe" << true;
        QTest::newRow("blanks around the first") << "  FT77 "
                                                 << "FT77"
                                                 << "cbe" << true;
        // U+200B takes no width and Qt doesn't count it as a space, so trimming wouldn't remove it
        // even at the ends. It is written as an escape because it couldn't be seen in the source.
        QTest::newRow("a zero-width space inside the repeat")
            << "FT77" << QString::fromUtf8("FT\u200B77") << "cbe" << true;
        // Here the first message carries the hidden characters and the repeat is plain. The number
        // must therefore be stripped before it is stored, not only when a new one is compared with
        // it.
        QTest::newRow("joiners and a byte-order mark around the first")
            << QString::fromUtf8("\uFEFF\u200CFT77\u200D") << "FT77"
            << "cbe" << true;
        // U+00AD is normally shown only where a line breaks, so the two numbers look alike to a
        // reader.
        QTest::newRow("a soft hyphen inside the repeat")
            << "FT77" << QString::fromUtf8("FT\u00AD77") << "cbe" << true;
        // This row and the next keep the rule from reaching too far: a number that differs in its
        // last digit and the same number from the other provider must both be recorded.
        QTest::newRow("another number") << "FT77"
                                        << "FT78"
                                        << "cbe" << false;
        QTest::newRow("the other provider") << "FT77"
                                            << "FT77"
                                            << "telebirr" << false;
    }
    void aRepeatedReferenceIsRefused() {
        QFETCH(QString, first);
        QFETCH(QString, again);
        QFETCH(QString, againProvider);
        QFETCH(bool, refused);
        QString error;
        // The first payment is a cbe one in each row and has to succeed, otherwise there would be
        // nothing for the second to repeat.
        QVERIFY2(zamo::local::addIncomingPayment(server_->db(),
                                                 {shop_, "cbe", 5000, "Sara", first, {}}, &error),
                 qPrintable(error));
        // Counted after the first payment, so a refused repeat leaves the number as it is and an
        // accepted one adds 1.
        const qint64 count = get("/inbox", owner_).array().size();
        const auto id = zamo::local::addIncomingPayment(
            server_->db(), {shop_, againProvider, 5000, "Sara", again, {}}, &error);
        // An empty optional means the payment was refused, so !id has to match the row's refused
        // flag.
        QCOMPARE(!id, refused);
        // The message must give the bare number. "FT77" wouldn't be found in a text that repeated
        // the number with a zero-width space in it.
        if (refused) QVERIFY2(error.contains("FT77"), qPrintable(error));
        QCOMPARE(get("/inbox", owner_).array().size(), count + (refused ? 0 : 1));
    }

    void theLargestPaymentsKeepTheTotalsReadable() {
        // Two held payments of the largest amount: their total must still be an answer, not
        // an overflow inside the database.
        QString error;
        // Neither payment has a reference, so the second isn't taken for a repeat of the first,
        // though the two are alike in every field.
        for (int i = 0; i < 2; ++i)
            QVERIFY2(
                zamo::local::addIncomingPayment(
                    server_->db(),
                    {shop_, "cbe", zamo::local::kMaxPaymentSantim, "Dawit", {}, QString("9999")},
                    &error),
                qPrintable(error));
        const Reply held = get("/accounts/unknown", owner_);
        QCOMPARE(held.status, 200);
        // Both payments must end up in one row for 9999, with a count of 2 and exactly twice the
        // limit as the total.
        QCOMPARE(besideTheDemosHeldAccount(held.array()),
                 QJsonArray({QJsonObject{{"last4", "9999"},
                                         {"count", 2},
                                         {"total_santim", 2 * zamo::local::kMaxPaymentSantim}}}));
    }

    // The same payment object is added twice, every field alike. The inbox is counted between the
    // two, so any change after that would come from the second.
    void aMessageForwardedTwiceCountsOnce() {
        QString error;
        const IncomingPayment p{shop_, "cbe", 5000, "Sara", QString("FT123"), {}};
        QVERIFY(zamo::local::addIncomingPayment(server_->db(), p, &error));
        const int count = int(get("/inbox", owner_).array().size());
        QVERIFY(!zamo::local::addIncomingPayment(server_->db(), p, &error));
        QVERIFY(error.contains("FT123"));
        QCOMPARE(get("/inbox", owner_).array().size(), count);
    }

    void paymentsToAnUndeclaredAccountAreHeldBack() {
        const int inbox = int(get("/inbox", owner_).array().size());
        QString error;
        // Two payments to one unknown account make one row with a count of 2 and 3000 + 4500 =
        // 7500 santim.
        for (qint64 santim : {3000, 4500})
            QVERIFY(zamo::local::addIncomingPayment(
                server_->db(), {shop_, "cbe", santim, "Dawit", {}, QString("9999")}, &error));
        // One to the shop's own CBE account goes to the inbox as usual.
        const QString own =
            server_->db()
                .scalar("SELECT last4 FROM payment_accounts WHERE shop_id = ? AND provider = 'cbe'",
                        {shop_})
                .toString();
        QVERIFY(zamo::local::addIncomingPayment(server_->db(),
                                                {shop_, "cbe", 700, "Dawit", {}, own}, &error));
        // Three payments were added but only the one to the shop's own account may show here. The
        // 700 must also stay out of the held total below.
        QCOMPARE(get("/inbox", owner_).array().size(), inbox + 1);
        QCOMPARE(
            besideTheDemosHeldAccount(get("/accounts/unknown", owner_).array()),
            QJsonArray({QJsonObject{{"last4", "9999"}, {"count", 2}, {"total_santim", 7500}}}));
    }

    void addPaymentCommandWritesIntoARunningServersFolder() {
        // The server keeps its database open; the command writes beside it.
        QProcess program;
        // Starts the real program with its own connection to the same data folder, while the
        // server in this process goes on running.
        program.start(zamo::test::localServerProgram(),
                      {"add-payment", "--data", server_.dataDir(), "--shop", QString::number(shop_),
                       "--amount-santim", "20000", "--sender", "Meseret A", "--provider", "cbe",
                       "--reference", "FT9"});
        // Gives the program at most 30 seconds. The exit code and output are read only once it has
        // ended, since before that they wouldn't be final.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardOutput().startsWith("payment "));
        // The running server must show the new row without a restart, which proves that it reads
        // the inbox from the database and not from a copy made earlier.
        const QJsonObject newest = get("/inbox", owner_).array().first().toObject();
        QCOMPARE(newest["payer_name"].toString(), QString("Meseret A"));
        QCOMPARE(newest["amount_santim"].toInteger(), 20000);
    }

    // Exit code 2 means that the arguments couldn't be read, such as a missing sender or an amount
    // that isn't a whole number. Code 1 means they were read but the payment was refused, such as
    // an unknown provider.
    void addPaymentCommandRefusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("missing sender")
            << QStringList{"--shop", "1", "--amount-santim", "5", "--provider", "cbe"} << 2;
        QTest::newRow("amount not a number")
            << QStringList{"--shop",   "1", "--amount-santim", "5.5",
                           "--sender", "A", "--provider",      "cbe"}
            << 2;
        QTest::newRow("unknown provider")
            << QStringList{"--shop",   "1", "--amount-santim", "5",
                           "--sender", "A", "--provider",      "paypal"}
            << 1;
        // -5 is a whole number, so it can be read and is refused only as a payment. That is why
        // this row expects 1 where 5.5 gives 2.
        QTest::newRow("negative amount") << QStringList{"--shop",   "1", "--amount-santim", "-5",
                                                        "--sender", "A", "--provider",      "cbe"}
                                         << 1;
        // A qint64 ends at 9223372036854775807, so these twenty digits can't be held. The command
        // has to say so and not record a number cut to fit.
        QTest::newRow("amount beyond qint64")
            << QStringList{"--shop",   "1", "--amount-santim", "99999999999999999999",
                           "--sender", "A", "--provider",      "cbe"}
            << 2;
        // The amount is in santim, so 150.00 isn't taken as birr and turned into 15000, nor cut
        // down to 150.
        QTest::newRow("amount in birr with a point")
            << QStringList{"--shop",   "1", "--amount-santim", "150.00",
                           "--sender", "A", "--provider",      "cbe"}
            << 2;
        // Leaving out --reference is allowed; giving it with nothing in it is not.
        QTest::newRow("empty reference")
            << QStringList{"--shop",     "1",   "--amount-santim", "5", "--sender", "A",
                           "--provider", "cbe", "--reference",     ""}
            << 1;
    }
    void addPaymentCommandRefusals() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QProcess program;
        // The data folder is added here because the table of rows is built before init() has
        // started a server, when there is no folder to name yet.
        program.start(zamo::test::localServerProgram(),
                      QStringList{"add-payment", "--data", server_.dataDir()} + arguments);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), exitCode);
        // An exit code tells a script, but a person at the prompt needs words, so each refusal
        // must also write to standard error.
        QVERIFY(!program.readAllStandardError().isEmpty());
        QCOMPARE(get("/inbox", owner_).array().size(), 2);  // only the demo's two
    }

    // The command must recognise a repeat by the same rule as the direct calls above, so one
    // visible and one invisible difference are tried.
    void addPaymentCommandRefusesAMessageForwardedTwice_data() {
        QTest::addColumn<QString>("again");
        QTest::newRow("a blank after it") << "TB55 ";
        QTest::newRow("a zero-width space inside") << QString::fromUtf8("TB\u200B55");
    }
    void addPaymentCommandRefusesAMessageForwardedTwice() {
        QFETCH(QString, again);
        // Both runs share all arguments but the reference. The second can then be refused only for
        // its number.
        const QStringList arguments{
            "add-payment",     "--data", server_.dataDir(), "--shop", QString::number(shop_),
            "--amount-santim", "4000",   "--sender",        "Sara",   "--provider",
            "telebirr"};
        QProcess first;
        first.start(zamo::test::localServerProgram(),
                    arguments + QStringList{"--reference", "TB55"});
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);
        QProcess repeat;
        repeat.start(zamo::test::localServerProgram(),
                     arguments + QStringList{"--reference", again});
        QVERIFY(repeat.waitForFinished(30000));
        QCOMPARE(repeat.exitCode(), 3);  // refused as a duplicate, not "could not record"
        // The first number is given back in its plain form, even where the second run passed it
        // with a hidden character.
        QVERIFY(repeat.readAllStandardError().contains("TB55"));
        QCOMPARE(server_->db()
                     .scalar("SELECT COUNT(*) FROM payments WHERE reference = ?", {"TB55"})
                     .toInt(),
                 1);
    }

    void addPaymentCommandWaitsOutABusyDatabase() {
        // Another writer holds the database's write lock until the command has met it.
        {
            // A named connection of its own, apart from the server's. The block around it matters:
            // the connection object has to be gone before removeDatabase is called, or Qt warns
            // that the connection is still in use.
            QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "lock-holder");
            holder.setDatabaseName(server_->databaseFile());
            QVERIFY(holder.open());
            // BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN in SQLite would wait for
            // the first write to take it, and the command could then go through unhindered.
            QVERIFY(QSqlQuery(holder).exec("BEGIN IMMEDIATE"));
            QProcess program;
            // waitForReadyRead watches only the current read channel, which is standard output by
            // default. The word waited for comes on standard error, so without this line the loop
            // below could wait in vain.
            program.setReadChannel(QProcess::StandardError);
            program.start(zamo::test::localServerProgram(),
                          {"add-payment", "--data", server_.dataDir(), "--shop",
                           QString::number(shop_), "--amount-santim", "900", "--sender", "Abel",
                           "--provider", "telebirr", "--reference", "TB-BUSY"});
            QByteArray said;
            // The text may arrive in pieces, so it is collected until it contains the word. The
            // loop also ends if nothing comes for 30 seconds or the program stops, and the check
            // below then shows what was said.
            while (!said.contains("busy") && program.waitForReadyRead(30000))
                said += program.readAllStandardError();
            QVERIFY2(said.contains("busy"), said.constData());
            // The lock is released only after the command has reported it. The command must then
            // finish by itself with 0, so it kept trying and didn't give up at the first refusal.
            QVERIFY(QSqlQuery(holder).exec("COMMIT"));
            QVERIFY(program.waitForFinished(30000));
            QCOMPARE(program.exitCode(), 0);
            holder.close();
        }
        // Takes the name off Qt's list of connections, which is shared by the whole process.
        QSqlDatabase::removeDatabase("lock-holder");
        // Exactly one row: waiting and trying again must neither lose the payment nor record it
        // twice.
        QCOMPARE(server_->db()
                     .scalar("SELECT COUNT(*) FROM payments WHERE reference = ?", {"TB-BUSY"})
                     .toInt(),
                 1);
    }

    void addPaymentCommandMakesNoFolder() {
        QTemporaryDir empty;
        // The folder above it exists, but this one is never made. The command must fail with 1 and
        // leave nothing behind, so a mistyped path doesn't turn into a new and empty set of data.
        const QString missing = empty.filePath("nothing-here");
        QProcess program;
        program.start(zamo::test::localServerProgram(),
                      {"add-payment", "--data", missing, "--shop", "1", "--amount-santim", "5",
                       "--sender", "A", "--provider", "cbe"});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 1);
        QVERIFY(!QFileInfo::exists(missing));
    }

private:
    // Passes the token on as it is, with no default, so each test says who is asking and an empty
    // token means nobody.
    Reply get(const QString& path, const QString& token) {
        return zamo::test::callRoute(*server_, "GET", path, {}, token);
    }

    zamo::test::LocalServerFixture server_;
    qint64 shop_ = 0;
    QString owner_;
    QString cashier_;
};

// Chooses the application class by the Qt modules the test is linked with: QApplication with
// Widgets, QGuiApplication with Gui, otherwise QCoreApplication. The moc include has to follow
// because the Q_OBJECT class is declared in this source.
QTEST_MAIN(HomeRoutesTest)
#include "home_routes_test.moc"
