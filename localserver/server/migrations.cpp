#include "server/migrations.h"

#include <QDateTime>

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
#include "routes/review.h"
#include "routes/schedule.h"
#include "routes/seller.h"
#include "routes/settings.h"
#include "routes/shell.h"
#include "routes/signup.h"
#include "routes/staff.h"
#include "routes/staff_app.h"
#include "routes/store_templates.h"
#include "routes/till.h"
#include "server/database.h"

namespace zamo::local {
namespace {

struct CustomType {
    const char* key;
    const char* en;
    const char* am;
    const char* icon;
    const char* color;
    const char* workerEn;
    const char* workerAm;
    const char* itemsEn;
    const char* itemsAm;
    const char* blurbEn;
    const char* blurbAm;
    const char* kind;
    bool off;
};

// Types the platform added beyond the app's built-in list. The tailor type is retired: shops
// that have it still show it, but it is no longer offered to new businesses.
const CustomType kCustomTypes[] = {
    {"laundry", "Laundry", "ላውንደሪ", "laundry", "#3A7CA5", "Staff", "ሠራተኛ", "Services", "አገልግሎቶች",
     "Washing, ironing, dry cleaning", "እጥበት፣ ተኩስ፣ ደረቅ እጥበት", "other", false},
    {"butcher", "Butcher shop", "ሥጋ ቤት", "food", "A23B3B", "Butcher", "ሥጋ ቆራጭ", "Products", "ዕቃዎች",
     "Beef, lamb, goat", "የበሬ፣ የበግ፣ የፍየል ሥጋ", "retail", false},
    {"juice_bar", "Juice bar", "ጭማቂ ቤት", "drink", "#E07B24", "Waiter", "አስተናጋጅ", "Menu", "ሜኑ",
     "Fresh juice, smoothies", "ትኩስ ጭማቂ፣ ስሙዚ", "food", false},
    {"tailor", "Tailor", "ልብስ ሰፊ", "shirt", "#6A4C93", "Tailor", "ልብስ ሰፊ", "Services", "አገልግሎቶች",
     "Sewing and alterations", "ስፌትና ማስተካከያ", "other", true},
};

// Columns that several areas read: the shop's tax number, tip share and place (settings,
// sign-up, the dashboard's set-up list) and the store half of an item (the items screens,
// the store, the dashboard's "to check" count).
void sharedShopItemSchema(Database& db) {
    db.exec("ALTER TABLE shops ADD COLUMN tin TEXT");
    db.exec("ALTER TABLE shops ADD COLUMN house_tip_pct INTEGER");
    // The shop's place as the JSON object the client sends (city, sub city, pin).
    db.exec("ALTER TABLE shops ADD COLUMN location TEXT");

    db.exec("ALTER TABLE items ADD COLUMN description TEXT");
    db.exec("ALTER TABLE items ADD COLUMN online INTEGER NOT NULL DEFAULT 1");
    // NULL: stock is not counted.
    db.exec("ALTER TABLE items ADD COLUMN stock INTEGER");
    db.exec(
        "ALTER TABLE items ADD COLUMN sale_mode TEXT NOT NULL DEFAULT 'fixed' "
        "CHECK (sale_mode IN ('fixed', 'offer', 'auction'))");
    db.exec("ALTER TABLE items ADD COLUMN min_offer_santim INTEGER");
    // A price suggested by a ready list or template that the owner has not confirmed yet.
    db.exec("ALTER TABLE items ADD COLUMN needs_check INTEGER NOT NULL DEFAULT 0");
    db.exec("ALTER TABLE items ADD COLUMN origin TEXT");
    db.exec("ALTER TABLE items ADD COLUMN brand TEXT");
    // JSON texts, kept as the client sent them.
    db.exec("ALTER TABLE items ADD COLUMN options TEXT");
    db.exec("ALTER TABLE items ADD COLUMN specs TEXT");
    db.exec("ALTER TABLE items ADD COLUMN market_dept TEXT");
    db.exec("ALTER TABLE items ADD COLUMN market_sub TEXT");
    // A deleted item leaves every list, but its row stays for the sales that name it.
    db.exec("ALTER TABLE items ADD COLUMN deleted_at TEXT");
}

void coreSchema(Database& db) {
    db.exec(R"(CREATE TABLE shops (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        name TEXT NOT NULL,
        vertical TEXT NOT NULL DEFAULT 'barbershop',
        created_at TEXT NOT NULL))");

    // Only a hash of each token is kept, so a copy of the data folder signs nobody in.
    db.exec(R"(CREATE TABLE tokens (
        token_hash TEXT PRIMARY KEY,
        kind TEXT NOT NULL CHECK (kind IN ('owner', 'staff', 'courier', 'console')),
        subject_id INTEGER NOT NULL,
        shop_id INTEGER,
        role TEXT NOT NULL,
        created_at INTEGER NOT NULL,
        expires_at INTEGER NOT NULL))");
    db.exec("CREATE INDEX tokens_expiry ON tokens (expires_at)");

    // Rows with custom = 1 are the platform's own types; a built-in type that the platform
    // hides has a row with custom = 0 and off = 1.
    db.exec(R"(CREATE TABLE business_types (
        key TEXT PRIMARY KEY,
        position INTEGER NOT NULL,
        custom INTEGER NOT NULL DEFAULT 1,
        off INTEGER NOT NULL DEFAULT 0,
        en TEXT, am TEXT, icon TEXT, color TEXT,
        worker_en TEXT, worker_am TEXT, items_en TEXT, items_am TEXT,
        blurb_en TEXT, blurb_am TEXT, kind TEXT))");
    int position = 0;
    for (const CustomType& t : kCustomTypes) {
        db.exec(R"(INSERT INTO business_types (key, position, custom, off, en, am, icon, color,
                   worker_en, worker_am, items_en, items_am, blurb_en, blurb_am, kind)
                   VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))",
                {QString::fromUtf8(t.key), ++position, t.off ? 1 : 0, QString::fromUtf8(t.en),
                 QString::fromUtf8(t.am), QString::fromUtf8(t.icon), QString::fromUtf8(t.color),
                 QString::fromUtf8(t.workerEn), QString::fromUtf8(t.workerAm),
                 QString::fromUtf8(t.itemsEn), QString::fromUtf8(t.itemsAm),
                 QString::fromUtf8(t.blurbEn), QString::fromUtf8(t.blurbAm),
                 QString::fromUtf8(t.kind)});
    }

    // Values the operators change without a new server: the app release on offer and the
    // Telegram bot.
    db.exec(R"(CREATE TABLE platform_settings (
        key TEXT PRIMARY KEY,
        value TEXT NOT NULL))");
    const QList<QPair<QString, QString>> settings = {{"app_version", "0.9.51"},
                                                     {"windows_build", "61"},
                                                     {"windows_download", ""},
                                                     {"telegram_bot", "zamo_wait_bot"}};
    for (const auto& [key, value] : settings) {
        db.exec("INSERT INTO platform_settings (key, value) VALUES (?, ?)", {key, value});
    }
}

// Owners, the staff of each shop and what lets them in: passwords and PINs as salted PBKDF2
// hashes, fingerprint device keys and password-reset codes only as SHA-256 hashes.
void signinSchema(Database& db) {
    db.exec(R"(CREATE TABLE owners (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        phone TEXT NOT NULL UNIQUE,
        name TEXT NOT NULL,
        password_hash TEXT NOT NULL,
        must_change_password INTEGER NOT NULL DEFAULT 0,
        telegram_chat_id TEXT,
        created_at TEXT NOT NULL))");
    db.exec("ALTER TABLE shops ADD COLUMN owner_id INTEGER REFERENCES owners (id)");
    db.exec("CREATE INDEX shops_owner ON shops (owner_id)");

    db.exec(R"(CREATE TABLE employees (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        name TEXT NOT NULL,
        role TEXT NOT NULL DEFAULT 'cashier',
        phone TEXT,
        pin_hash TEXT,
        photo_url TEXT,
        active INTEGER NOT NULL DEFAULT 1,
        created_at TEXT NOT NULL))");
    db.exec("CREATE INDEX employees_shop ON employees (shop_id)");

    db.exec(R"(CREATE TABLE device_keys (
        key_hash TEXT PRIMARY KEY,
        owner_id INTEGER NOT NULL REFERENCES owners (id),
        created_at INTEGER NOT NULL))");

    // One running code per owner; a new request replaces it.
    db.exec(R"(CREATE TABLE password_resets (
        owner_id INTEGER PRIMARY KEY REFERENCES owners (id),
        code_hash TEXT NOT NULL,
        expires_at INTEGER NOT NULL,
        wrong_tries INTEGER NOT NULL DEFAULT 0))");

    const QList<QPair<QString, QString>> settings = {{"password_bot", "zamo_help_bot"},
                                                     {"support_phone", "+251116670000"}};
    for (const auto& [key, value] : settings) {
        db.exec("INSERT INTO platform_settings (key, value) VALUES (?, ?)", {key, value});
    }
}

// What keeps sign-in from being guessed or outlived: the counts of wrong guesses and code
// requests, the device key a session was opened with, and the full expiry that a token
// nobody has used yet is given at its first use.
void signinLimitsSchema(Database& db) {
    // subject: what is guessed at, as "pin:<employee>", "password:<phone>", "code:<phone>"
    // or "code-request:<phone>". A count of 0 with a lock is a lock whose count starts afresh.
    db.exec(R"(CREATE TABLE guess_counts (
        subject TEXT PRIMARY KEY,
        count INTEGER NOT NULL,
        first_at INTEGER NOT NULL,
        locked_until INTEGER NOT NULL DEFAULT 0))");
    db.exec("ALTER TABLE tokens ADD COLUMN device_key_hash TEXT");
    db.exec("ALTER TABLE tokens ADD COLUMN expires_at_first_use INTEGER");
    db.exec("CREATE INDEX tokens_subject ON tokens (kind, subject_id)");
    db.exec("CREATE INDEX tokens_device_key ON tokens (device_key_hash)");
}

// The reports add up a year of sales in several passes; with every column they read in
// the index, each pass stays within it instead of looking up every sale's row.
void reportIndexesSchema(Database& db) {
    db.exec(
        "CREATE INDEX sales_counted_figures ON sales (shop_id, sold_at, status, review, "
        "kind, employee_id, paid_santim, tip_santim, method, payment_id)");
    db.exec(
        "CREATE INDEX sale_lines_figures ON sale_lines (sale_id, service_id, qty, "
        "price_santim, cost_santim, name)");
}

void customersAndBookingsSchema(Database& db) {
    customersSchema(db);
    bookingsSchema(db);
}

}  // namespace

const QList<Migration>& migrations() {
    // Append new steps at the end, with the next version number.
    static const QList<Migration> steps = {
        {1, "shops, tokens, business types, platform settings", coreSchema},
        {2, "owners, employees, device keys, password resets", signinSchema},
        {3, "shop address and phone, items, payment accounts, payments", shellSchema},
        {4, "guess counts, the device key and first use of tokens", signinLimitsSchema},
        {5, "sales and their lines, blocked receipts, expenses, cash closes", tillSchema},
        {6, "the owner's review of sales, tip payouts", reviewSchema},
        {7, "payments set aside, not-a-sale rules, ignored accounts, pairing codes", inboxSchema},
        {8, "the shop's payment QR codes", payQrSchema},
        {9, "shop tax number, tip share and place; the store half of items", sharedShopItemSchema},
        {10, "phone confirmations through the bot's stand-in, a seller's area", sellerSchema},
        {11, "items' costs and price modes, tax settings, purchases, sale lines' costs, exports",
         moneySchema},
        {12, "the staff's weekly hours and time off", dashboardSchema},
        {13, "the shop's store categories", itemsSchema},
        {14, "notices, login phone changes, the release's checksum", settingsSchema},
        {15, "replies kept for repeated requests, businesses kept to be brought back",
         signupSchema},
        {16, "item photos, the photo library, shop templates",
         [](Database& db) {
             itemPhotosSchema(db);
             storeTemplatesSchema(db);
         }},
        {17, "who of the staff read which notice", noticeReadsSchema},
        {18, "expenses' bought items, vendors, people and payment; monthly bills", expensesSchema},
        {19,
         "keyed lookups of pairing codes and PINs, kept replies' body hashes and expiry, "
         "confirmed owner phones, saved businesses' passwords",
         [](Database& db) {
             // Keyed hashes (HMAC under the server's key) beside the slow ones, so a code or a
             // PIN finds its row by one indexed lookup.
             db.exec("ALTER TABLE pairing_codes ADD COLUMN code_key TEXT");
             db.exec("CREATE INDEX pairing_codes_key ON pairing_codes (code_key)");
             db.exec("ALTER TABLE employees ADD COLUMN pin_key TEXT");
             db.exec("CREATE INDEX employees_pin_key ON employees (shop_id, pin_key)");
             // Codes made before have no keyed hash and could never be claimed: let them go.
             db.exec("DELETE FROM pairing_codes WHERE used_at IS NULL");
             // A kept reply answers only the body it was made for, and only for a day; those
             // kept before held tokens in clear.
             db.exec("DELETE FROM kept_replies");
             db.exec("ALTER TABLE kept_replies ADD COLUMN body_hash TEXT");
             db.exec("ALTER TABLE kept_replies ADD COLUMN kept_at INTEGER");
             db.exec("ALTER TABLE kept_replies ADD COLUMN session TEXT");
             db.exec("CREATE INDEX kept_replies_age ON kept_replies (kept_at)");
             // When the owner showed the phone is theirs (the Telegram confirmation).
             db.exec("ALTER TABLE owners ADD COLUMN phone_confirmed_at INTEGER");
             db.exec("ALTER TABLE saved_businesses ADD COLUMN password_hash TEXT");
         }},
        {20, "indexes the reports read sales and their lines through", reportIndexesSchema},
        {21, "the staff app: its switch and commission on the staff, time-off asks, feedback",
         staffAppSchema},
        {22, "the staff's time-off asks, the ask an entry of time off came from", scheduleSchema},
        {23, "customers and their sales, bookings and their services", customersAndBookingsSchema},
        {24, "staff papers; the staff's switch, commission and feedback where not there yet",
         staffSchema},
        {25,
         "customers' credit: entries taken and paid back, their items; the customers' limit and block",
         creditSchema},
        {26, "staff commission rates, pay statements sent, the history of changed sales",
         paySchema},
        {27, "the booking link's settings", bookingLinkSchema},
        {28, "an index of the sales not counted yet",
         [](Database& db) {
             // The sales waiting for their money or for the owner's review are few among a
             // year of verified ones: the report counts them through this index instead of
             // reading every sale of the period.
             db.exec("CREATE INDEX sales_not_counted ON sales (shop_id, status, sold_at, review)");
         }},
    };
    return steps;
}

int latestSchemaVersion() {
    return migrations().isEmpty() ? 0 : migrations().last().version;
}

int schemaVersion(Database& db) {
    return db.scalar("SELECT COALESCE(MAX(version), 0) FROM schema_version").toInt();
}

bool migrate(Database& db, QString* error, bool* busy) {
    if (busy) *busy = false;
    try {
        db.exec(R"(CREATE TABLE IF NOT EXISTS schema_version (
            version INTEGER PRIMARY KEY,
            name TEXT NOT NULL,
            applied_at TEXT NOT NULL))");
        const int current = schemaVersion(db);
        if (current > latestSchemaVersion()) {
            if (error) {
                *error = QStringLiteral(
                             "the data folder has schema version %1, newer than this "
                             "server's %2; use a newer server or another folder")
                             .arg(current)
                             .arg(latestSchemaVersion());
            }
            return false;
        }
        for (const Migration& step : migrations()) {
            if (step.version <= current) continue;
            db.transaction([&] {
                step.apply(db);
                db.exec("INSERT INTO schema_version (version, name, applied_at) VALUES (?, ?, ?)",
                        {step.version, step.name,
                         QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
            });
        }
    } catch (const DbError& e) {
        if (error) *error = QString::fromUtf8(e.what());
        if (busy) *busy = e.kind() == DbError::Kind::Busy;
        return false;
    }
    return true;
}

}  // namespace zamo::local
