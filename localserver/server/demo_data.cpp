/*
 * Fills a database that has no shop with a demo business, and on later starts only tops up its
 * sales. seedDemoData chooses between the two by counting shops, then runs either the ordered list
 * from demoSeeds or topUpDashboardDemo, each in one transaction. A seed receives nothing but the
 * server, so what one part makes reaches the next through the database, as when seedOwnerAndStaff
 * looks up the shop that seedShop inserted. If a seed throws, the whole list is rolled back and
 * the next start finds no shop and begins again.
 */
#include "server/demo_data.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>
#include <cstdio>

#include "routes/booking_link.h"
#include "routes/bookings.h"
#include "routes/credit.h"
#include "routes/customers.h"
#include "routes/dashboard.h"
#include "routes/expenses.h"
#include "routes/inbox.h"
#include "routes/item_photos.h"
#include "routes/items.h"
#include "routes/money.h"
#include "routes/pay.h"
#include "routes/pay_qr.h"
#include "routes/reports.h"
#include "routes/routes.h"
#include "routes/schedule.h"
#include "routes/settings.h"
#include "routes/shell.h"
#include "routes/signup.h"
#include "routes/staff.h"
#include "routes/staff_app.h"
#include "routes/store_templates.h"
#include "routes/till.h"
#include "server/local_server.h"
#include "server/staff_pins.h"

namespace zamo::local {
namespace {

// Used for the shops row and for the lines printed on stderr, so the two agree.
constexpr auto kDemoShopName = "Demo Barbershop";

void seedShop(LocalServer& server) {
    // owner_id is left out because the owner does not exist yet; seedOwnerAndStaff sets it.
    server.db().insert("INSERT INTO shops (name, vertical, created_at) VALUES (?, ?, ?)",
                       {QString::fromUtf8(kDemoShopName), QStringLiteral("barbershop"),
                        QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
}

// A password that passes the app's rule: letters, then digits.
QString randomDemoPassword() {
    // Has no i, l or o, which are easily misread when the password is copied by hand.
    static const char kLetters[] = "abcdefghjkmnpqrstuvwxyz";
    // Draws from the operating system's random source and not from a seeded sequence that could be
    // repeated.
    QRandomGenerator* random = QRandomGenerator::system();
    QString password;
    // bounded(23) gives 0 to 22, the indexes of the 23 letters, and so never the closing zero byte
    // at 23. A change to the alphabet needs the same change to this bound.
    for (int i = 0; i < 5; ++i) password += QLatin1Char(kLetters[random->bounded(23)]);
    for (int i = 0; i < 4; ++i) password += QLatin1Char(char('0' + random->bounded(10)));
    return password;
}

// The owner and the staff of the demo shop. Their password and PINs are drawn afresh for each
// data folder and shown once, here, since the database keeps only their hashes.
void seedOwnerAndStaff(LocalServer& server) {
    Database& db = server.db();
    // Relies on the shop seed having run: without a shop this is 0, and the UPDATE below would
    // match no row.
    const qint64 shop = demoShopId(server);
    const QString phone = normalOwnerPhone(QStringLiteral("0911223344"));
    const QString password = randomDemoPassword();
    // Telegram is "connected", so the forgotten-password code can be tried out.
    const qint64 owner = db.insert(
        "INSERT INTO owners (phone, name, password_hash, telegram_chat_id, created_at) "
        "VALUES (?, ?, ?, ?, ?)",
        {phone, QStringLiteral("Abebe Kebede"), server.hashSecret(password), QStringLiteral("demo"),
         QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
    // The owner's id is known only after the insert, so the shop is linked in a second step.
    db.exec("UPDATE shops SET owner_id = ? WHERE id = ?", {owner, shop});

    struct Person {
        const char* name;
        const char* role;
    };
    // The barber has a PIN too but is no cashier: the till does not offer them.
    static const Person kStaff[] = {{"Selam Tesfaye", "cashier"},
                                    {"Hanna Girma", "cashier"},
                                    {"Dawit Alemu", "cashier"},
                                    {"Yonas Bekele", "barber"}};
    QSet<QString> used;
    QStringList shown;
    for (const Person& person : kStaff) {
        QString pin;
        // Draws again until the PIN differs from those already given out in this loop. Numbers are
        // padded to four digits, so 42 becomes 0042. With four people and 10,000 values a repeat
        // is rare and the loop ends quickly.
        do {
            pin = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10,
                                           QChar('0'));
        } while (used.contains(pin));
        used << pin;
        // pinKey is given the shop and the PIN but nothing about the person, which is why the PINs
        // above must differ.
        db.insert(
            "INSERT INTO employees (shop_id, name, role, pin_hash, pin_key, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {shop, QString::fromUtf8(person.name), QString::fromUtf8(person.role),
             server.hashSecret(pin), pinKey(server, shop, pin),
             QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
        // Keeps the plain PIN for the single print below; the row just written holds only what
        // hashSecret and pinKey returned.
        shown << QStringLiteral("  %1 (%2): PIN %3")
                     .arg(QString::fromUtf8(person.name), QString::fromUtf8(person.role), pin);
    }
    // The temporary buffers behind qPrintable live until the end of this statement, so the
    // pointers hold for the whole call.
    std::fprintf(stderr,
                 "demo shop \"%s\" (shown only now; the database keeps only hashes)\n"
                 "  owner Abebe Kebede: phone %s, password %s\n%s\n",
                 kDemoShopName, qPrintable(phone), qPrintable(password),
                 qPrintable(shown.join(QLatin1Char('\n'))));
    std::fflush(stderr);
}

}  // namespace

// The list is built on the first call and kept, so the reference stays valid afterwards. Its order
// is a dependency: the shop has to stand before the owner and staff, who are attached to its id.
const QList<DemoSeed>& demoSeeds() {
    // Append later parts of the demo business here, after what they build on.
    static const QList<DemoSeed> seeds = {
        {"shop", seedShop},
        {"owner and staff", seedOwnerAndStaff},
        {"items, a second business, payments", seedShellDemo},
        {"today's sales, a blocked receipt, expenses", seedTillDemo},
        {"a payment held for an undeclared account, one set aside", seedInboxDemo},
        {"a Telebirr QR code", seedPayQrDemo},
        {"costs, ninety days of sales, running costs, stock bought", seedMoneyDemo},
        {"weekly hours, a barber sick today, the weeks of sales before today", seedDashboardDemo},
        {"the fiscal year's earlier months of sales", seedReportsDemo},
        {"the store half of the items, the store categories", seedItemsDemo},
        {"notices, a tip share, the phone change fee", seedSettingsDemo},
        {"an earlier business kept for a second phone", seedSignupDemo},
        {"the photo library", seedItemPhotosDemo},
        {"a shop template per demo business type", seedStoreTemplatesDemo},
        {"a month of expenses, two monthly bills", seedExpensesDemo},
        {"the barber in both businesses with the staff app, feedback", seedStaffAppDemo},
        {"two weeks of days off, sick days and leave, two people's time-off asks",
         seedScheduleDemo},
        {"forty customers and their visits", seedCustomersDemo},
        {"a fortnight of bookings in every status, online requests", seedBookingsDemo},
        {"staff photos, papers and feedback", seedStaffDemo},
        {"customers on credit: five owing, one above the limit, one paid ahead", seedCreditDemo},
        {"the barbers' commission rates, a salary paid", seedPayDemo},
        {"the booking link's settings, taking requests for approval", seedBookingLinkDemo},
    };
    return seeds;
}

void seedDemoData(LocalServer& server) {
    Database& db = server.db();
    // Counts shops of whatever name, so a database that holds some other business is never given
    // the full set of seeds.
    if (db.scalar("SELECT COUNT(*) FROM shops").toInt() > 0) {
        // A later start: the days since the demo's last sale get sales of their own.
        db.transaction([&] { topUpDashboardDemo(server); });
        return;
    }
    // A seed that opens a transaction of its own joins this one, so a throw in the last seed also
    // undoes the first.
    db.transaction([&] {
        for (const DemoSeed& seed : demoSeeds()) seed.seed(server);
    });
}

qint64 demoShopId(LocalServer& server) {
    // Taking the smallest id keeps the answer on the first shop when a later seed adds another
    // with a higher id. On an empty table MIN gives NULL, which becomes 0.
    return server.db().scalar("SELECT MIN(id) FROM shops").toLongLong();
}

}  // namespace zamo::local
