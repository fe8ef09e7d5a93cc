// The owner's look back: the report of a period (GET /reports) with its PDF and Excel files,
// the months of a calendar for the period options, and the tax report of an Ethiopian fiscal
// year (Hamle to Sene) with its files. Every sale figure comes from sales_figures, so the
// report, the dashboard and the tax report agree to the santim.
#include "routes/reports.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include "core/api/json_fields.h"
#include "core/calendar/calendar_dates.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "routes/dashboard.h"
#include "routes/money.h"
#include "routes/shell.h"
#include "routes/till.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "server/money_figures.h"
#include "server/pdf_document.h"
#include "server/sales_figures.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// This month and the twelve before it, so the same month a year ago can be chosen in a calendar of
// twelve months.
constexpr int kDefaultMonths = 13;
// The refusal in calendarMonths spells out this number, so the two have to change together.
constexpr int kMostMonths = 36;
// Yearly sales above this oblige a business to register for VAT.
constexpr qint64 kVatThresholdSantim = 2000000LL * 100;
// Seconds east of UTC, used to write each sale's time as the clock in Ethiopia shows it whatever
// the machine's own zone.
constexpr qint64 kEthiopiaOffset = 3 * 3600;

// A piece of SQL that reportOf puts behind its shop condition. The columns carry no table name, so
// it fits a query on sales alone.
const char* const kAwaitingReview = "status = 'flagged' AND review IS NULL";

// A request that asks for the body's language, so the files are worded as the screen is.
HttpRequest inLanguage(const HttpRequest& r, const QString& lang) {
    // Every existing Accept-Language header is removed, in any letter case, so the one added below
    // is the only one left to decide the wording. Anything other than "am", an empty text
    // included, gives English.
    HttpRequest copy = r;
    copy.headers.removeIf([](const auto& h) { return h.first.toLower() == "accept-language"; });
    copy.headers.append({"Accept-Language", lang == u"am" ? QByteArray("am") : QByteArray("en")});
    return copy;
}

// The texts are marked with ZAMO_TR_NOOP at each call, because a text passed as a variable could
// not be collected for translation here.
QString word(const HttpRequest& r, const char* english, const TrValues& values = {}) {
    return LocalServer::worded(r, QString::fromUtf8(english), values);
}

QString money(const HttpRequest& r, qint64 santim) {
    return word(r, ZAMO_TR_NOOP("{amount} ETB"), {{"amount", formatAmount(santim)}});
}

// ISO days (yyyy-MM-dd) sort as text in date order, which lets expensesOf compare them inside SQL.
QString dayText(QDate d) {
    return d.toString(Qt::ISODate);
}

// A period of one day is written as that day alone, not as a range from it to itself.
QString periodText(QDate first, QDate last) {
    return first == last ? dayText(first) : dayText(first) + QStringLiteral(" – ") + dayText(last);
}

// The singular is a text of its own, as the languages form it differently; 0 takes the plural, "0
// sales".
QString salesText(const HttpRequest& r, qint64 n) {
    return n == 1 ? word(r, ZAMO_TR_NOOP("1 sale"))
                  : word(r, ZAMO_TR_NOOP("{n} sales"), {{"n", n}});
}

// Both end days are included. SUM over no rows is NULL, so COALESCE makes a period without
// expenses 0.
qint64 expensesOf(Database& db, qint64 shop, QDate first, QDate last) {
    return db
        .scalar(
            "SELECT COALESCE(SUM(amount_santim), 0) FROM expenses WHERE shop_id = ? AND "
            "day >= ? AND day <= ?",
            {shop, dayText(first), dayText(last)})
        .toLongLong();
}

// --- the report of a period

// summarySpan: the sales the summary speaks of, when not the period's own.
QJsonObject reportOf(Database& db, const HttpRequest& r, qint64 shop, QDate first, QDate last,
                     std::optional<SalesSpan> summarySpan = std::nullopt) {
    // Both days belong to the period, hence the + 1 in its length. The previous period is equally
    // long and ends the day before: for the 10th to the 16th the length is 7 and the comparison
    // runs from the 3rd to the 9th.
    const SalesSpan span = SalesSpan::ofDays(shop, first, last);
    const qint64 length = first.daysTo(last) + 1;
    const SaleTotals now = salesTotals(db, span);
    const SaleTotals before =
        salesTotals(db, SalesSpan::ofDays(shop, first.addDays(-length), first.addDays(-1)));
    const NotCounted waiting = notCounted(db, span);
    // The period's lines are read once for the profit, the staff and the items sold.
    const QList<LineSum> saleLines = saleLineSums(db, span);
    // Worked out once and used twice, for the profit and for each person's row, so the two cannot
    // disagree.
    const QHash<qint64, qint64> commission = commissionByPerson(db, span);
    // Counts over the whole shop, not the period: the message tells the owner what still waits,
    // however old it is. The flagged figure in the reply comes from the period's own span and may
    // be smaller.
    const qint64 toReview =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE shop_id = ? AND %1")
                      .arg(QString::fromUtf8(kAwaitingReview)),
                  {shop})
            .toLongLong();
    const QString shopName = db.scalar("SELECT name FROM shops WHERE id = ?", {shop}).toString();
    // Only the message below uses these totals; the figures in the reply stay those of the period,
    // even when the summary speaks of another span.
    const SaleTotals told = summarySpan ? salesTotals(db, *summarySpan) : now;
    // A short text to pass on: shop and day, sales, tips, and what waits for review. One waiting
    // sale has its own wording, as in salesText.
    const QStringList lines{
        word(r, ZAMO_TR_NOOP("{shop}, {day}"),
             {{"shop", shopName}, {"day", periodText(first, last)}}),
        word(r, ZAMO_TR_NOOP("Sales: {sales}, {amount}"),
             {{"sales", salesText(r, told.sales)}, {"amount", money(r, told.income)}}),
        word(r, ZAMO_TR_NOOP("Tips: {amount}"), {{"amount", money(r, told.tips)}}),
        toReview == 0 ? word(r, ZAMO_TR_NOOP("No sale waits for your review."))
        : toReview == 1
            ? word(r, ZAMO_TR_NOOP("1 sale waits for your review."))
            : word(r, ZAMO_TR_NOOP("{n} sales wait for your review."), {{"n", toReview}})};
    // The files are built from this same object, so renaming a key here also means changing
    // summaryLines, reportPdf and reportXlsx.
    return {{"start", dayText(first)},
            {"end", dayText(last)},
            {"income_santim", now.income},
            {"previous", QJsonObject{{"start", dayText(first.addDays(-length))},
                                     {"end", dayText(first.addDays(-1))},
                                     {"income_santim", before.income}}},
            {"sales_count", now.sales},
            {"tips_total_santim", now.tips},
            {"money",
             periodMoney(db, shop, first, last, profitSummary(db, shop, first, last, saleLines),
                         PeriodSales{now.income, commissionTotal(commission)})},
            {"by_method_santim", salesByMethod(db, span)},
            {"pending", waiting.pending},
            {"flagged", waiting.flagged},
            {"unassigned_payments", waiting.unassignedPayments},
            {"staff_analysis", staffAnalysis(db, shop, first, last, saleLines, commission)},
            {"services", itemsSold(saleLines)},
            {"message", lines.join(QLatin1Char('\n'))}};
}

// For the owner only. The period is read from the query against today's date in Ethiopia, not the
// server's own date.
HttpResponse reports(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const auto period = reportPeriodIn(r, ethiopianDayOf(server.now()));
    if (!period) return period.reply();
    // Without a period the summary is the till's day (from 04:00), as its Today screen and
    // the owner's daily review count it.
    std::optional<SalesSpan> summary;
    // Only start is looked at. When it is given, summary stays empty and the message speaks of the
    // chosen period.
    if (!r.query.contains(QStringLiteral("start"))) {
        const auto [from, to] =
            businessDayBounds(businessDayOf(QDateTime::fromSecsSinceEpoch(server.now())));
        summary = SalesSpan{*shop, from.toSecsSinceEpoch(), to.toSecsSinceEpoch()};
    }
    return HttpResponse::json(
        200, reportOf(server.db(), r, *shop, period->first, period->second, summary));
}

// Every counted sale of the span, oldest first: time, person, items, method, income and tip.
struct SaleRow {
    // The first four are ready to print, apart from the method, which methodLabel still
    // translates; the amounts are in santim.
    QString time;
    QString person;
    QString items;
    QString method;
    qint64 income;
    qint64 tip;
};

// Built for the files, where every sale becomes a row. Sales of the same second are ordered by id,
// so the same data always gives the same list.
QList<SaleRow> salesOf(Database& db, const SalesSpan& span) {
    QList<SaleRow> out;
    // A year holds tens of thousands of sales: read straight, with the people's names and the
    // words made once.
    const QTimeZone ethiopia{int(kEthiopiaOffset)};
    const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm");
    const QString cash = QStringLiteral("Cash");
    const QString cbe = QStringLiteral("CBE");
    const QString telebirr = QStringLiteral("Telebirr");
    const QString tipOnly = QStringLiteral("—");
    QHash<QByteArray, QString> people;
    // The callback reads columns by position: 0 time, 1 person, 2 cash, 3 CBE, 4 income, 5 tip, 6
    // tip only, 7 items. A column added in the middle of the SELECT shifts them all. The LEFT JOIN
    // keeps sales that have no payment row.
    db.eachRow(
        countedSql("SELECT s.sold_at, e.name AS person, s.method = 'cash', p.provider = 'cbe', "
                   "{income} AS income, s.tip_santim, s.kind = 'tip', (SELECT group_concat("
                   "l.name || ' ×' || l.qty, ', ') FROM sale_lines l WHERE l.sale_id = s.id) "
                   "AS items FROM sales s JOIN employees e ON e.id = s.employee_id "
                   "LEFT JOIN payments p ON p.id = s.payment_id WHERE ") +
            span.where() + " ORDER BY s.sold_at, s.id",
        span.values(), [&](const RawRow& row) {
            // The lookup is by the raw UTF-8 bytes, so a name is decoded only the first time it is
            // met. toByteArray makes a copy, so the key in the hash does not depend on the row.
            const QByteArrayView name = row.text(1);
            auto person = people.constFind(name.toByteArray());
            if (person == people.cend())
                person = people.insert(name.toByteArray(), QString::fromUtf8(name));
            // A sale that is only a tip has no items to list and shows a dash. The method is cash
            // if the sale says so, then CBE by its payment's provider, and Telebirr for the rest.
            out << SaleRow{
                QDateTime::fromSecsSinceEpoch(row.integer(0), ethiopia).toString(timeFormat),
                *person,
                row.integer(6) != 0 ? tipOnly : QString::fromUtf8(row.text(7)),
                row.integer(2) != 0   ? cash
                : row.integer(3) != 0 ? cbe
                                      : telebirr,
                row.integer(4),
                row.integer(5)};
        });
    return out;
}

// Compares with the English word that salesOf wrote; if that word changes there, cash would no
// longer be translated.
QString methodLabel(const HttpRequest& r, const QString& method) {
    if (method == u"Cash") return word(r, ZAMO_TR_NOOP("Cash"));
    return method;  // Telebirr and CBE are names
}

// A workbook written to a temporary file and read back, since the writer works on files.
class Workbook {
public:
    // On failure book_ stays null and ok() is false, so callers must check ok() before they add a
    // sheet. The path is kept as local 8-bit bytes because the C library opens the file by a char
    // pointer.
    Workbook() {
        if (!dir_.isValid()) return;
        path_ = dir_.filePath(QStringLiteral("book.xlsx")).toLocal8Bit();
        book_ = workbook_new(path_.constData());
        if (!book_) return;
        // Formats belong to the workbook and are freed when it is closed, so they are not released
        // separately.
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        money_ = workbook_add_format(book_);
        format_set_num_format(money_, "#,##0.00");
    }
    // Covers a workbook that is dropped without finish(); after finish() book_ is null and it is
    // not closed a second time. The temporary folder goes after this, as its member is destroyed
    // once the body has run.
    ~Workbook() {
        if (book_) workbook_close(book_);
    }
    bool ok() const { return book_ != nullptr; }
    // The new sheet becomes the one that text, amount and number write to, so a sheet has to be
    // added before the first cell and finished before the next begins. Names within one workbook
    // must differ.
    lxw_worksheet* sheet(const QString& name) {
        // Sheet names may not hold some signs and are at most 31 characters.
        QString clean = name;
        clean.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
        sheet_ = workbook_add_worksheet(book_, clean.left(31).toUtf8().constData());
        // The first column is wide for labels; columns 1 to 8 fit the widest table, the nine
        // columns of the tax report.
        worksheet_set_column(sheet_, 0, 0, 30, nullptr);
        worksheet_set_column(sheet_, 1, 8, 16, nullptr);
        return sheet_;
    }
    // A null format leaves the cell with the workbook's default look.
    void text(int row, int col, const QString& value, bool bold = false) {
        worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(col), value.toUtf8().constData(),
                               bold ? bold_ : nullptr);
    }
    // A spreadsheet cell holds a double; santim ÷ 100 is exact to the cent below 2^53.
    void amount(int row, int col, qint64 santim) {
        // 123456 santim is written as 1234.56. It stays a number, so the reader can sum the
        // column, and the format adds the separators.
        worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(col), double(santim) / 100.0,
                               money_);
    }
    void number(int row, int col, double value) {
        worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(col), value, nullptr);
    }
    // The library writes the file only when the workbook is closed, so closing has to come before
    // reading. Closing frees the workbook even if it reports an error, hence book_ is cleared
    // before the result is looked at. An empty result means failure, which the routes answer with
    // 500.
    QByteArray finish() {
        if (!book_) return {};
        const lxw_error closed = workbook_close(book_);
        book_ = nullptr;
        if (closed != LXW_NO_ERROR) return {};
        QFile file(QString::fromLocal8Bit(path_));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

private:
    // Declared as a member so that the folder lives as long as the workbook; its destructor
    // deletes the file inside.
    QTemporaryDir dir_;
    QByteArray path_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* money_ = nullptr;
};

// The summary lines the report's file opens with, as the screen's tiles show them.
QList<std::pair<QString, qint64>> summaryLines(const HttpRequest& r, const QJsonObject& report) {
    // Read from the finished report and not from the database, so the files cannot differ from
    // what GET /reports shows for the same period. The PDF and the workbook share the list and its
    // order.
    const QJsonObject m = report.value("money").toObject();
    const QJsonObject byMethod = report.value("by_method_santim").toObject();
    return {{word(r, ZAMO_TR_NOOP("Income")), intOf(report, "income_santim")},
            {word(r, ZAMO_TR_NOOP("Previous period")),
             intOf(report.value("previous").toObject(), "income_santim")},
            {word(r, ZAMO_TR_NOOP("Tips")), intOf(report, "tips_total_santim")},
            {word(r, ZAMO_TR_NOOP("Expenses")), intOf(m, "expenses_santim")},
            {word(r, ZAMO_TR_NOOP("Profit")), intOf(m, "profit_santim")},
            {QStringLiteral("Telebirr"), intOf(byMethod, "telebirr")},
            {QStringLiteral("CBE"), intOf(byMethod, "cbe")},
            {word(r, ZAMO_TR_NOOP("Cash")), intOf(byMethod, "cash")}};
}

// Lays out the finished report in order: totals, staff, items, then every sale. Each table row
// must hold its cells in the order of the columns given to pdf.table.
QByteArray reportPdf(const HttpRequest& r, const QJsonObject& report, const QList<SaleRow>& sales,
                     const QString& shopName) {
    const QString title = word(r, ZAMO_TR_NOOP("Report"));
    PdfDocument pdf(title);
    pdf.heading(shopName + QStringLiteral(" · ") + title);
    pdf.paragraph(
        report.value("start").toString() + QStringLiteral(" – ") + report.value("end").toString(),
        true);
    pdf.space();
    // The count has a line of its own because the values of summaryLines are all printed as money.
    pdf.line(word(r, ZAMO_TR_NOOP("Sales")), QString::number(intOf(report, "sales_count")), true);
    for (const auto& [label, santim] : summaryLines(r, report)) pdf.line(label, money(r, santim));

    pdf.subheading(word(r, ZAMO_TR_NOOP("Staff analysis")));
    QList<QStringList> staff;
    for (const QJsonValue& v : report.value("staff_analysis").toArray()) {
        const QJsonObject p = v.toObject();
        staff << QStringList{QString::number(intOf(p, "rank")), p.value("name").toString(),
                             QString::number(intOf(p, "sales")),
                             money(r, intOf(p, "income_santim")),
                             money(r, intOf(p, "tips_santim"))};
    }
    pdf.table({{QStringLiteral("#"), 1, true},
               {word(r, ZAMO_TR_NOOP("Name")), 5},
               {word(r, ZAMO_TR_NOOP("Sales")), 2, true},
               {word(r, ZAMO_TR_NOOP("Income")), 3, true},
               {word(r, ZAMO_TR_NOOP("Tips")), 3, true}},
              staff);

    pdf.subheading(word(r, ZAMO_TR_NOOP("Items sold")));
    QList<QStringList> items;
    for (const QJsonValue& v : report.value("services").toArray()) {
        const QJsonObject i = v.toObject();
        items << QStringList{i.value("name").toString(), QString::number(intOf(i, "qty")),
                             money(r, intOf(i, "santim"))};
    }
    pdf.table({{word(r, ZAMO_TR_NOOP("Item")), 6},
               {word(r, ZAMO_TR_NOOP("Quantity")), 2, true},
               {word(r, ZAMO_TR_NOOP("Amount")), 3, true}},
              items);

    pdf.subheading(word(r, ZAMO_TR_NOOP("Every sale")));
    QList<QStringList> rows;
    // A long period can bring very many rows, so the room is taken once.
    rows.reserve(sales.size());
    for (const SaleRow& s : sales)
        rows << QStringList{
            s.time,         s.person, s.items, methodLabel(r, s.method), money(r, s.income),
            money(r, s.tip)};
    pdf.table({{word(r, ZAMO_TR_NOOP("Time")), 3},
               {word(r, ZAMO_TR_NOOP("Name")), 3},
               {word(r, ZAMO_TR_NOOP("Items")), 6},
               {word(r, ZAMO_TR_NOOP("Paid with")), 2},
               {word(r, ZAMO_TR_NOOP("Income")), 3, true},
               {word(r, ZAMO_TR_NOOP("Tip")), 2, true}},
              rows);
    return pdf.finish();
}

// The same content as the PDF on four sheets. Amounts are written as numbers without the currency,
// so they can be calculated with.
QByteArray reportXlsx(const HttpRequest& r, const QJsonObject& report, const QList<SaleRow>& sales,
                      const QString& shopName) {
    Workbook book;
    if (!book.ok()) return {};
    book.sheet(word(r, ZAMO_TR_NOOP("Summary")));
    int row = 0;
    // The row is not moved on here, as the period goes beside the title in the same row; each
    // later row advances with its last cell.
    book.text(row, 0, shopName + QStringLiteral(" · ") + word(r, ZAMO_TR_NOOP("Report")), true);
    book.text(
        row++, 1,
        report.value("start").toString() + QStringLiteral(" – ") + report.value("end").toString());
    book.text(row, 0, word(r, ZAMO_TR_NOOP("Sales")));
    book.number(row++, 1, double(intOf(report, "sales_count")));
    for (const auto& [label, santim] : summaryLines(r, report)) {
        book.text(row, 0, label);
        book.amount(row++, 1, santim);
    }

    book.sheet(word(r, ZAMO_TR_NOOP("Staff analysis")));
    const QStringList staffHeads{QStringLiteral("#"), word(r, ZAMO_TR_NOOP("Name")),
                                 word(r, ZAMO_TR_NOOP("Sales")), word(r, ZAMO_TR_NOOP("Income")),
                                 word(r, ZAMO_TR_NOOP("Tips"))};
    for (int c = 0; c < staffHeads.size(); ++c) book.text(0, c, staffHeads[c], true);
    // Row 0 of this sheet holds the headings; the counter still had its value from the summary
    // sheet.
    row = 1;
    for (const QJsonValue& v : report.value("staff_analysis").toArray()) {
        const QJsonObject p = v.toObject();
        // Rank and sales are plain numbers and the last two are amounts, in the order of
        // staffHeads.
        book.number(row, 0, double(intOf(p, "rank")));
        book.text(row, 1, p.value("name").toString());
        book.number(row, 2, double(intOf(p, "sales")));
        book.amount(row, 3, intOf(p, "income_santim"));
        book.amount(row++, 4, intOf(p, "tips_santim"));
    }

    book.sheet(word(r, ZAMO_TR_NOOP("Items sold")));
    const QStringList itemHeads{word(r, ZAMO_TR_NOOP("Item")), word(r, ZAMO_TR_NOOP("Quantity")),
                                word(r, ZAMO_TR_NOOP("Amount"))};
    for (int c = 0; c < itemHeads.size(); ++c) book.text(0, c, itemHeads[c], true);
    row = 1;
    for (const QJsonValue& v : report.value("services").toArray()) {
        const QJsonObject i = v.toObject();
        book.text(row, 0, i.value("name").toString());
        book.number(row, 1, double(intOf(i, "qty")));
        book.amount(row++, 2, intOf(i, "santim"));
    }

    book.sheet(word(r, ZAMO_TR_NOOP("Every sale")));
    const QStringList saleHeads{word(r, ZAMO_TR_NOOP("Time")),   word(r, ZAMO_TR_NOOP("Name")),
                                word(r, ZAMO_TR_NOOP("Items")),  word(r, ZAMO_TR_NOOP("Paid with")),
                                word(r, ZAMO_TR_NOOP("Income")), word(r, ZAMO_TR_NOOP("Tip"))};
    for (int c = 0; c < saleHeads.size(); ++c) book.text(0, c, saleHeads[c], true);
    row = 1;
    // Rows follow the order of salesOf, oldest sale first, and the columns that of saleHeads.
    for (const SaleRow& s : sales) {
        book.text(row, 0, s.time);
        book.text(row, 1, s.person);
        book.text(row, 2, s.items);
        book.text(row, 3, methodLabel(r, s.method));
        book.amount(row, 4, s.income);
        book.amount(row++, 5, s.tip);
    }
    return book.finish();
}

// Takes two functions and not two results, so only the file asked for is made. Anything but "pdf"
// gives a workbook, which is why kindOf has to check the kind first.
QByteArray fileOf(const QString& kind, const std::function<QByteArray()>& pdf,
                  const std::function<QByteArray()>& xlsx) {
    return kind == u"pdf" ? pdf() : xlsx();
}

// An unknown kind is the client's mistake (validation), while a PDF that cannot be made here is
// the server's state (503); xlsx can still be asked for then.
OrReply<QString> kindOf(const QJsonObject& body) {
    const QString kind = body.value("kind").toString();
    if (kind != u"pdf" && kind != u"xlsx")
        return HttpResponse::validation(QString::fromUtf8(ZAMO_TR_NOOP("The kind is pdf or xlsx")),
                                        {QStringLiteral("body"), QStringLiteral("kind")});
    if (kind == u"pdf" && !PdfDocument::available())
        return HttpResponse::error(
            503, QString::fromUtf8(ZAMO_TR_NOOP("PDF files cannot be made here")));
    return kind;
}

// Makes the report's file and answers with its address. Owner, body, kind and period are all
// checked before any figure is read, so a refused request costs little.
HttpResponse exportLink(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject())
        return HttpResponse::validation(
            QString::fromUtf8(ZAMO_TR_NOOP("The body is a JSON object")), {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    const auto kind = kindOf(body);
    if (!kind) return kind.reply();
    // The body's fields are put into a copy of the request, so the period is read by the same
    // reportPeriodIn, with the same rules, as in GET /reports. The copy also carries the chosen
    // language to every text in the file.
    HttpRequest asked = inLanguage(r, body.value("lang").toString());
    asked.query.insert(QStringLiteral("start"), body.value("start").toString());
    asked.query.insert(QStringLiteral("end"), body.value("end").toString());
    const auto period = reportPeriodIn(asked, ethiopianDayOf(server.now()));
    if (!period) return period.reply();
    Database& db = server.db();
    // No summary span is passed, as the message is not printed in the files.
    const QJsonObject report = reportOf(db, asked, *shop, period->first, period->second);
    // The same span as the report's own, so the listed sales cover the days that the totals cover.
    const QList<SaleRow> sales =
        salesOf(db, SalesSpan::ofDays(*shop, period->first, period->second));
    const QString shopName = db.scalar("SELECT name FROM shops WHERE id = ?", {*shop}).toString();
    const QByteArray bytes = fileOf(
        *kind, [&] { return reportPdf(asked, report, sales, shopName); },
        [&] { return reportXlsx(asked, report, sales, shopName); });
    // Both makers signal failure by empty bytes; stopping here avoids storing a file with nothing
    // in it.
    if (bytes.isEmpty())
        return HttpResponse::error(500,
                                   QString::fromUtf8(ZAMO_TR_NOOP("The file could not be made")));
    // January 2025 as a PDF becomes report-2025-01-01-2025-01-31.pdf.
    const QString name = QStringLiteral("report-%1-%2.%3")
                             .arg(dayText(period->first), dayText(period->second), *kind);
    return HttpResponse::json(
        200, QJsonObject{{"url", storeExportFile(server, *shop, name, *kind, bytes)}});
}

// --- the months of a calendar

HttpResponse calendarMonths(LocalServer& server, const HttpRequest& r) {
    // Any signed-in person may ask: these are dates only, with no figures of the shop.
    const auto who = server.auth(r);
    if (!who) return who.reply();
    const QString calendar = r.queryValue(QStringLiteral("calendar"), QStringLiteral("gregorian"));
    if (calendar != QLatin1String(kGregorian) && calendar != QLatin1String(kEthiopian) &&
        calendar != QLatin1String(kIslamic))
        return HttpResponse::validation(
            QString::fromUtf8(ZAMO_TR_NOOP("The calendar is gregorian, ethiopian or islamic")),
            {QStringLiteral("query"), QStringLiteral("calendar")});
    // Starts as true because an absent count never reaches toInt; text such as "abc" sets it to
    // false and is refused along with counts out of range.
    bool ok = true;
    const QString countText = r.queryValue(QStringLiteral("count"));
    const int count = countText.isEmpty() ? kDefaultMonths : countText.toInt(&ok);
    if (!ok || count < 1 || count > kMostMonths)
        return HttpResponse::validation(
            QString::fromUtf8(ZAMO_TR_NOOP("The count is a whole number from 1 to 36")),
            {QStringLiteral("query"), QStringLiteral("count")});
    const bool amharic = r.queryValue(QStringLiteral("lang")) == u"am";
    // Islamic months may start a day off from the calculated day, so they are flagged and their
    // title is marked with ≈.
    const bool approximate = calendar == QLatin1String(kIslamic);
    const QDate today = ethiopianDayOf(server.now());
    // A CalendarDay is year, month, day. Only the year and month are used, as each entry covers
    // the whole month.
    CalendarDay at = dayIn(calendar, today);
    const int perYear = monthsInYear(calendar);
    // This month first, then back one month at a time.
    QJsonArray out;
    for (int i = 0; i < count; ++i) {
        const int year = at[0];
        const int month = at[1];
        // The end is the day before the next month starts, so month lengths need no table: for
        // February 2024 the next start is March 1 and the end February 29. After the last month
        // comes month 1 of the next year.
        const QDate start = firstDayOf(calendar, year, month);
        const QDate next = month == perYear ? firstDayOf(calendar, year + 1, 1)
                                            : firstDayOf(calendar, year, month + 1);
        QString title = monthNameIn(calendar, month, amharic) + u' ' + QString::number(year);
        if (approximate) title = QStringLiteral("≈ ") + title;
        out.append(QJsonObject{{"month", month},
                               {"year", year},
                               {"start", dayText(start)},
                               {"end", dayText(next.addDays(-1))},
                               {"title", title},
                               {"approximate", approximate}});
        // Before month 1 comes the last month of the year before: from January 2025 it steps to
        // December 2024. In the Ethiopian calendar that last month is the short 13th, Pagume.
        at = month == 1 ? CalendarDay{year - 1, perYear, 1} : CalendarDay{year, month - 1, 1};
    }
    return HttpResponse::json(200, out);
}

// --- the tax report

// The fiscal year (E.C.) that a day belongs to: Hamle, Nehase and Pagume open the next one.
int fiscalYearOf(QDate day) {
    // Month 11 is Hamle. Hamle 1, 2016 belongs to fiscal year 2017, and so does Sene (month 10) of
    // 2017.
    const CalendarDay e = toEthiopian(day);
    return e[1] >= 11 ? e[0] + 1 : e[0];
}

// Hamle 1 of the Ethiopian year before: fiscal year 2017 starts on Hamle 1, 2016. It must agree
// with fiscalYearOf, which places that same day in 2017.
QDate fiscalYearStart(int year) {
    return fromEthiopian(year - 1, 11, 1);
}

struct TaxMonth {
    int year;
    int month;
};

// Thirteen entries, three from the year before and ten from the year itself. They must stay in
// date order without gaps, because taxReportOf ends each month on the day before the next entry
// starts.
QList<TaxMonth> fiscalMonths(int year) {
    QList<TaxMonth> out{{year - 1, 11}, {year - 1, 12}, {year - 1, 13}};
    for (int m = 1; m <= 10; ++m) out << TaxMonth{year, m};
    return out;
}

QJsonObject taxReportOf(Database& db, const HttpRequest& r, qint64 shop, int year, QDate today) {
    // Month names are made here in the request's language; callers pass a request whose language
    // was already set by inLanguage.
    const bool amharic = LocalServer::asksForAmharic(r);
    const auto settings = db.one("SELECT tin, vat_registered FROM shops WHERE id = ?", {shop});
    // A shop that is not registered gets null for the VAT figure, not 0, and taxTotals then leaves
    // the line out.
    const bool vat = settings && settings->value("vat_registered").toInt() == 1;
    const QVariant tin = settings ? settings->value("tin") : QVariant();

    QJsonArray months;
    SaleTotals total;
    qint64 expenses = 0;
    const QList<TaxMonth> list = fiscalMonths(year);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QDate first = fromEthiopian(list[i].year, list[i].month, 1);
        // Pagume has 5 or 6 days, so the end is taken from the next month's start. The last entry,
        // Sene, has no next one and ends before the following fiscal year begins.
        const QDate last =
            (i + 1 < list.size() ? fromEthiopian(list[i + 1].year, list[i + 1].month, 1)
                                 : fiscalYearStart(year + 1))
                .addDays(-1);
        // Only months that have not begun are future; the current one counts with its sales so
        // far. Future months stay in the reply with zeros, so the year always has thirteen, and no
        // query is spent on them.
        const bool future = first > today;
        const SalesSpan span = SalesSpan::ofDays(shop, first, last);
        const SaleTotals sold = future ? SaleTotals{} : salesTotals(db, span);
        const QJsonObject byMethod = future ? QJsonObject{} : salesByMethod(db, span);
        const qint64 spent = future ? 0 : expensesOf(db, shop, first, last);
        // The totals are the sum of the months shown, so the table always adds up to them.
        total.income += sold.income;
        total.sales += sold.sales;
        total.tips += sold.tips;
        expenses += spent;
        months.append(
            QJsonObject{{"name", monthNameIn(QLatin1String(kEthiopian), list[i].month, amharic) +
                                     u' ' + QString::number(list[i].year)},
                        {"month", list[i].month},
                        {"start", dayText(first)},
                        {"end", dayText(last)},
                        {"income_santim", sold.income},
                        {"sales", sold.sales},
                        {"cash_santim", intOf(byMethod, "cash")},
                        {"telebirr_santim", intOf(byMethod, "telebirr")},
                        {"cbe_santim", intOf(byMethod, "cbe")},
                        {"expenses_santim", spent},
                        {"tips_santim", sold.tips},
                        {"net_santim", sold.income - spent},
                        {"future", future}});
    }
    // Tips are listed beside the income and play no part in the net. The VAT added below is
    // rounded by doubling both sides of the fraction: for 105 santim, (105 * 30 + 115) / 230 is
    // 14, where the exact share is 13.7.
    QJsonObject totals{{"income_santim", total.income},
                       {"sales", total.sales},
                       {"expenses_santim", expenses},
                       {"net_santim", total.income - expenses},
                       {"tips_santim", total.tips}};
    // The VAT inside VAT-inclusive sales at 15 %: 15/115 of them, to the nearest santim.
    totals.insert("vat_santim",
                  vat ? QJsonValue((total.income * 15 * 2 + 115) / (2 * 115)) : QJsonValue());

    // The whole fiscal year, also when it is still running, so the sales left out of the totals
    // can be told to the owner as waiting.
    const SalesSpan year_ =
        SalesSpan::ofDays(shop, fiscalYearStart(year), fiscalYearStart(year + 1).addDays(-1));
    const NotCounted waiting = notCounted(db, year_);

    QString level;
    QString note;
    // Registration is looked at first, so a registered shop is never told about the limit. Sales
    // of exactly the limit count as over it, since the next test is a strict less-than.
    if (vat) {
        level = QStringLiteral("registered");
        note = word(
            r,
            ZAMO_TR_NOOP(
                "You are registered for VAT: the VAT included in your sales is shown. Declare it every month."));
    } else if (total.income < kVatThresholdSantim) {
        level = QStringLiteral("under");
        note = word(
            r,
            ZAMO_TR_NOOP(
                "Your sales this fiscal year are under {limit}: VAT registration is not required yet."),
            {{"limit", money(r, kVatThresholdSantim)}});
    } else {
        level = QStringLiteral("over");
        note =
            word(r, ZAMO_TR_NOOP("Your sales this fiscal year passed {limit}: register for VAT."),
                 {{"limit", money(r, kVatThresholdSantim)}});
    }
    QJsonArray years;
    // MIN over no sales is NULL and becomes 0, which leaves only the current year to choose from.
    const qint64 firstSale =
        db.scalar("SELECT MIN(sold_at) FROM sales WHERE shop_id = ?", {shop}).toLongLong();
    const int current = fiscalYearOf(today);
    // The smaller of the two, so even a first sale dated after today leaves the current year in
    // the list.
    const int oldest =
        firstSale > 0 ? std::min(current, fiscalYearOf(ethiopianDayOf(firstSale))) : current;
    // Newest first, without gaps: years between the first sale and now are offered even if nothing
    // was sold in them.
    for (int y = current; y >= oldest; --y) years.append(y);
    return {
        {"fiscal_year", year},
        {"years", years},
        {"start", dayText(fiscalYearStart(year))},
        {"end", dayText(fiscalYearStart(year + 1).addDays(-1))},
        {"tin",
         tin.isNull() || tin.toString().isEmpty() ? QJsonValue() : QJsonValue(tin.toString())},
        {"vat_registered", vat},
        {"total", totals},
        {"level", level},
        {"note", note},
        {"info",
         word(
             r,
             ZAMO_TR_NOOP(
                 "Only verified sales are counted. Expenses are what you recorded; keep their receipts for the tax office."))},
        {"waiting", waiting.pending + waiting.flagged},
        {"months", months}};
}

// The year comes as a JSON number from a body or as text from a query, so both are accepted: 2017
// and "2017" are the same. Absent or null means the current year, but text that is not a number is
// refused and not replaced by it.
OrReply<int> fiscalYearIn(const QJsonValue& given, int current) {
    if (given.isUndefined() || given.isNull()) return current;
    std::optional<qint64> year = wholeNumberOf(given);
    if (!year && given.isString()) {
        bool ok = false;
        const int y = given.toString().toInt(&ok);
        if (ok) year = y;
    }
    // Future years are refused, as there is nothing to report, and so are those more than 50 years
    // back.
    if (!year || *year < current - 50 || *year > current)
        return HttpResponse::validation(
            QString::fromUtf8(ZAMO_TR_NOOP("The year is a fiscal year up to this one")),
            {QStringLiteral("year")});
    return int(*year);
}

HttpResponse taxReport(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const QDate today = ethiopianDayOf(server.now());
    // A missing parameter is passed as null to get the current year; an empty "year=" is passed as
    // text and refused.
    const auto year = fiscalYearIn(r.query.contains(QStringLiteral("year"))
                                       ? QJsonValue(r.queryValue(QStringLiteral("year")))
                                       : QJsonValue(),
                                   fiscalYearOf(today));
    if (!year) return year.reply();
    // The language comes from the query alone: without lang the report is in English whatever the
    // request's own header says.
    const HttpRequest asked = inLanguage(r, r.queryValue(QStringLiteral("lang")));
    return HttpResponse::json(200, taxReportOf(server.db(), asked, *shop, *year, today));
}

// For 2017 this reads "2017 E.C. (Hamle 2016 to Sene 2017)", since the fiscal year opens in the
// Ethiopian year before.
QString yearTitle(const HttpRequest& r, int year) {
    return word(r, ZAMO_TR_NOOP("{y} E.C. (Hamle {p} to Sene {y})"),
                {{"y", year}, {"p", year - 1}});
}

// The totals' lines, as the screen's totals card shows them.
QList<std::pair<QString, qint64>> taxTotals(const HttpRequest& r, const QJsonObject& report) {
    const QJsonObject t = report.value("total").toObject();
    QList<std::pair<QString, qint64>> lines{
        {word(r, ZAMO_TR_NOOP("Sales income this fiscal year")), intOf(t, "income_santim")},
        {word(r, ZAMO_TR_NOOP("Expenses")), intOf(t, "expenses_santim")},
        {word(r, ZAMO_TR_NOOP("Income less expenses")), intOf(t, "net_santim")}};
    // The figure is null for a shop that is not registered; intOf alone would not tell that apart
    // from a VAT of 0.
    if (t.value("vat_santim").isDouble())
        lines << std::pair{word(r, ZAMO_TR_NOOP("VAT included in sales (15/115)")),
                           intOf(t, "vat_santim")};
    return lines;
}

// Without a TIN only the VAT part is shown, with no separator in front of it.
QString tinLine(const HttpRequest& r, const QJsonObject& report) {
    const QString tin = report.value("tin").toString();
    const QString vat = report.value("vat_registered").toBool()
                            ? word(r, ZAMO_TR_NOOP("Registered for VAT"))
                            : word(r, ZAMO_TR_NOOP("Not registered for VAT"));
    return (tin.isEmpty() ? QString() : QStringLiteral("TIN ") + tin + QStringLiteral(" · ")) + vat;
}

// Leaves out the months that have not begun, so a file made in mid-year does not end in rows of
// zeros. Their figures are zero, so the rows still add up to the totals.
QList<QJsonObject> shownMonths(const QJsonObject& report) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : report.value("months").toArray())
        if (!v.toObject().value("future").toBool()) out << v.toObject();
    return out;
}

// Uses the finished report only. The months table has no tips column here, unlike the workbook's.
QByteArray taxPdf(const HttpRequest& r, const QJsonObject& report, const QString& shopName) {
    const QString title = word(r, ZAMO_TR_NOOP("Tax report"));
    PdfDocument pdf(title);
    pdf.heading(shopName + QStringLiteral(" · ") + title);
    pdf.paragraph(yearTitle(r, intOf(report, "fiscal_year")), true);
    pdf.paragraph(tinLine(r, report), true);
    pdf.space();
    // Printed by itself, as everything from taxTotals is shown as money.
    pdf.line(word(r, ZAMO_TR_NOOP("Sales")),
             QString::number(intOf(report.value("total").toObject(), "sales")), true);
    for (const auto& [label, santim] : taxTotals(r, report)) pdf.line(label, money(r, santim));
    pdf.space();
    pdf.paragraph(report.value("note").toString());
    pdf.paragraph(report.value("info").toString(), true);
    pdf.subheading(word(r, ZAMO_TR_NOOP("Month by month")));
    QList<QStringList> rows;
    // The cells must follow the column order of the table below: name, sales, income, the three
    // methods, expenses, net.
    for (const QJsonObject& m : shownMonths(report))
        rows << QStringList{m.value("name").toString(),
                            QString::number(intOf(m, "sales")),
                            money(r, intOf(m, "income_santim")),
                            money(r, intOf(m, "cash_santim")),
                            money(r, intOf(m, "telebirr_santim")),
                            money(r, intOf(m, "cbe_santim")),
                            money(r, intOf(m, "expenses_santim")),
                            money(r, intOf(m, "net_santim"))};
    pdf.table({{word(r, ZAMO_TR_NOOP("Month")), 3},
               {word(r, ZAMO_TR_NOOP("Sales")), 2, true},
               {word(r, ZAMO_TR_NOOP("Income")), 3, true},
               {word(r, ZAMO_TR_NOOP("Cash")), 3, true},
               {QStringLiteral("Telebirr"), 3, true},
               {QStringLiteral("CBE"), 3, true},
               {word(r, ZAMO_TR_NOOP("Expenses")), 3, true},
               {word(r, ZAMO_TR_NOOP("Income less expenses")), 3, true}},
              rows);
    return pdf.finish();
}

// One sheet with the totals on top and the months beneath. Unlike the PDF it leaves out the note
// and the info text, but it has a tips column.
QByteArray taxXlsx(const HttpRequest& r, const QJsonObject& report, const QString& shopName) {
    Workbook book;
    if (!book.ok()) return {};
    book.sheet(word(r, ZAMO_TR_NOOP("Tax report")));
    int row = 0;
    book.text(row, 0, shopName + QStringLiteral(" · ") + word(r, ZAMO_TR_NOOP("Tax report")), true);
    book.text(row++, 1, yearTitle(r, intOf(report, "fiscal_year")));
    book.text(row++, 0, tinLine(r, report));
    book.text(row, 0, word(r, ZAMO_TR_NOOP("Sales")));
    book.number(row++, 1, double(intOf(report.value("total").toObject(), "sales")));
    for (const auto& [label, santim] : taxTotals(r, report)) {
        book.text(row, 0, label);
        book.amount(row++, 1, santim);
    }
    // An empty row parts the totals from the table. The headings go to the current row and not a
    // fixed one, because the VAT line is there only for some shops.
    ++row;
    const QStringList heads{word(r, ZAMO_TR_NOOP("Month")),
                            word(r, ZAMO_TR_NOOP("Sales")),
                            word(r, ZAMO_TR_NOOP("Income")),
                            word(r, ZAMO_TR_NOOP("Cash")),
                            QStringLiteral("Telebirr"),
                            QStringLiteral("CBE"),
                            word(r, ZAMO_TR_NOOP("Expenses")),
                            word(r, ZAMO_TR_NOOP("Tips")),
                            word(r, ZAMO_TR_NOOP("Income less expenses"))};
    for (int c = 0; c < heads.size(); ++c) book.text(row, c, heads[c], true);
    ++row;
    for (const QJsonObject& m : shownMonths(report)) {
        book.text(row, 0, m.value("name").toString());
        book.number(row, 1, double(intOf(m, "sales")));
        // Columns 0 and 1 are the name and the count; the seven keys then fill columns 2 to 8 and
        // have to keep the order of heads.
        int col = 2;
        for (const char* key : {"income_santim", "cash_santim", "telebirr_santim", "cbe_santim",
                                "expenses_santim", "tips_santim", "net_santim"})
            book.amount(row, col++, intOf(m, key));
        ++row;
    }
    return book.finish();
}

// The tax counterpart of exportLink, with the same checks in the same order, but a fiscal year in
// place of a period.
HttpResponse taxReportLink(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject())
        return HttpResponse::validation(
            QString::fromUtf8(ZAMO_TR_NOOP("The body is a JSON object")), {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    const auto kind = kindOf(body);
    if (!kind) return kind.reply();
    const QDate today = ethiopianDayOf(server.now());
    // Goes through the same check as GET /tax-report, so a file can be made for just the years the
    // screen can show.
    const auto year = fiscalYearIn(body.value("year"), fiscalYearOf(today));
    if (!year) return year.reply();
    const HttpRequest asked = inLanguage(r, body.value("lang").toString());
    Database& db = server.db();
    // Built with the language of the body, so month names and notes inside the report match the
    // headings the file makers add.
    const QJsonObject report = taxReportOf(db, asked, *shop, *year, today);
    const QString shopName = db.scalar("SELECT name FROM shops WHERE id = ?", {*shop}).toString();
    const QByteArray bytes = fileOf(
        *kind, [&] { return taxPdf(asked, report, shopName); },
        [&] { return taxXlsx(asked, report, shopName); });
    if (bytes.isEmpty())
        return HttpResponse::error(500,
                                   QString::fromUtf8(ZAMO_TR_NOOP("The file could not be made")));
    // Fiscal year 2017 as a workbook becomes tax-report-2017.xlsx.
    const QString name = QStringLiteral("tax-report-%1.%2").arg(*year).arg(*kind);
    return HttpResponse::json(
        200, QJsonObject{{"url", storeExportFile(server, *shop, name, *kind, bytes)}});
}

}  // namespace

// Fills the demo shop's current fiscal year up to the day before its first sale, so it has to run
// after the other demo sales are in place; run earlier, it would fill the days up to yesterday and
// the two would overlap.
void seedReportsDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    const QDate today = ethiopianDayOf(server.now());
    const QDate from = fiscalYearStart(fiscalYearOf(today));
    const qint64 earliest =
        db.scalar("SELECT MIN(sold_at) FROM sales WHERE shop_id = ?", {shop}).toLongLong();
    // With no sales at all the filling ends yesterday. When the first sale is from the fiscal
    // year's first day or before, until falls before from and nothing is added.
    const QDate until = earliest > 0 ? ethiopianDayOf(earliest).addDays(-1) : today.addDays(-1);
    // The fiscal year's earlier months, quieter than the weeks the dashboard shows.
    if (from <= until)
        fillSalesHistory(db, shop, from, until, 4, quint32(dayNumber(from)), server.now());
}

void registerReportsRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Wraps a plain function into the form the router takes. The inner lambda copies the function
    // pointer, since route itself is gone when a request arrives, and it refers to the server,
    // which must outlive the routes.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.get("/reports", route(reports));
    r.post("/export/link", route(exportLink));
    r.get("/calendar/months", route(calendarMonths));
    r.get("/tax-report", route(taxReport));
    r.post("/tax-report/link", route(taxReportLink));
}

}  // namespace zamo::local
