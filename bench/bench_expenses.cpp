// Expenses: the month page from a reply of 1,000 expenses over 30 days to its first picture,
// a tap on a category's filter, and a keystroke in a form of 50 bought-item lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "core/i18n/translate.h"
#include "core/settings/settings_store.h"
#include "core/theme/theme_controller.h"
#include "money/screens/expenses/expense_form_page.h"
#include "money/screens/expenses/expenses_month_page.h"

using namespace zamo;

namespace {

void ensureExpensesApp() {
    // Leaves an existing application alone, whoever made it, since a process can have only one;
    // repeated calls therefore do nothing.
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication goes on using argc and argv after its constructor returns.
    static int argc = 1;
    static char name[] = "bench_money";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static QTemporaryDir dir;
    SettingsStore::useFile(dir.path() + "/settings.ini");
    setAppLanguage("am");
    applyAppTheme();
}

// thousandExpenses picks from this list with i % 10, so the list and that number must change
// together; a shorter list would be read past its end.
const char* const kCategories[] = {"supplies",  "stock",     "rent",        "salary", "advance",
                                   "utilities", "transport", "maintenance", "tax",    "other"};

QJsonObject thousandExpenses() {
    QJsonArray items;
    QJsonObject byCategory;
    qint64 total = 0;
    for (int i = 0; i < 1000; ++i) {
        const QString category = QString::fromLatin1(kCategories[i % 10]);
        // Amounts run from 1000 to 37963 santim and differ for every expense.
        const qint64 amount = 1000 + 37 * i;
        total += amount;
        // A category not yet in the object reads as 0, so its first amount needs no special case:
        // supplies gets 1000 at i = 0, then 1370 at i = 10, making 2370.
        byCategory.insert(category, byCategory.value(category).toInteger() + amount);
        // 34 expenses share a day, counting down from 30 March: i = 999 gives 999 / 34 = 29, so 1
        // March. The pattern holds up to 1,020 expenses; one more would ask for day 0, which is
        // not a valid date.
        QJsonObject e{{"id", i + 1},
                      {"day", QDate(2026, 3, 30 - i / 34).toString(Qt::ISODate)},
                      {"category", category},
                      {"amount_santim", amount},
                      {"paid_with", i % 3 ? "cash" : "telebirr"},
                      {"vendor", "Merkato"}};
        // Every fourth expense, 250 in all, lists what was bought. Its amount is even, so two at
        // half price give it back exactly: i = 4 has 1148, or 2 x 574.
        if (i % 4 == 0)
            e.insert("items", QJsonArray{QJsonObject{
                                  {"name", "Soap"}, {"qty", 2}, {"unit_santim", amount / 2}}});
        items.append(e);
    }
    // The expense total and the category sums come from the rows above, so the page is given
    // figures that agree with its list.
    return {{"money", QJsonObject{{"income_santim", 5000000},
                                  {"expenses_santim", total},
                                  {"commission_santim", 0},
                                  {"profit_santim", 1000000},
                                  {"expenses_by_category", byCategory}}},
            {"items", items}};
}

void BM_ExpensesMonthFirstPicture(benchmark::State& state) {
    ensureExpensesApp();
    ExpensesMonthPage page;  // its own load fails at once: no server is set
    page.resize(600, 1000);
    page.show();
    const QJsonObject reply = thousandExpenses();
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.showMonth(reply, {}, 100000);
        // The layout requests posted by showMonth are delivered here, inside the timed part,
        // before the page is drawn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        static_cast<QWidget&>(page).render(&frame);
        // Widgets released with deleteLater are freed off the clock, so that they do not build up
        // over the passes.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExpensesMonthFirstPicture)->Unit(benchmark::kMillisecond);

void BM_ExpensesFilterTap(benchmark::State& state) {
    ensureExpensesApp();
    ExpensesMonthPage page;
    page.resize(600, 1000);
    page.show();
    page.showMonth(thousandExpenses(), {}, 100000);
    // Settles the layout of the full month first, so the first timed tap does not pay for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    bool on = false;
    for (auto _ : state) {
        // Turns the filter on and off in turn, so every pass is a real change. The figure is thus
        // a mean of two cases: the 100 rent expenses, and all 1,000 again.
        page.setCategoryFilter(on ? std::nullopt : std::optional<QString>("rent"));
        on = !on;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        static_cast<QWidget&>(page).render(&frame);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExpensesFilterTap)->Unit(benchmark::kMillisecond);

void BM_ExpenseFormKeystrokeWith50Lines(benchmark::State& state) {
    ensureExpensesApp();
    QJsonArray items;
    for (int i = 0; i < 50; ++i)
        items.append(QJsonObject{
            {"name", QStringLiteral("Item %1").arg(i)}, {"qty", 2}, {"unit_santim", 1250 + i}});
    ExpenseFormPage page({true, std::nullopt,
                          QJsonObject{{"category", "supplies"}, {"items", items}}, std::nullopt});
    page.resize(520, 1200);
    page.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Takes the 26th price field, about the middle of the 50 lines. value() gives a null pointer
    // if there are fewer, and price is used below unchecked, so the form must keep this object
    // name and at least 26 lines.
    QLineEdit* price = page.findChildren<QLineEdit*>("expenseLinePrice").value(25);
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    int n = 0;
    for (auto _ : state) {
        // Goes through 10 to 89 and starts again, so the text differs from the pass before and
        // always has two digits.
        price->setText(QString::number(10 + (n++ % 80)));
        // QLineEdit emits textEdited only for a user's edits, not for setText, so it is emitted by
        // hand to reach whatever listens for typing.
        Q_EMIT price->textEdited(price->text());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        static_cast<QWidget&>(page).render(&frame);
    }
}
BENCHMARK(BM_ExpenseFormKeystrokeWith50Lines)->Unit(benchmark::kMillisecond);

}  // namespace
