/*
 * Sets a payment aside as not a sale, and lists what was set aside. markNotSale opens the
 * NotSaleSheet, which only collects the answers, then takes the request body from it and posts it.
 * NotSaleListPage draws itself from the server's last reply; bringing a payment back or forgetting
 * a rule posts the change and loads the list again instead of editing it in place. These
 * coroutines can outlive the widget that started them, so they test for it after a wait: the page
 * by the shared alive_ flag, markNotSale by QPointers.
 */
#include "till/screens/inbox/not_sale_sheet.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/check_toggle.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/loading_column.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "till/inbox/payment_decisions.h"
#include "till/screens/inbox/inbox_widgets.h"

namespace zamo {

// Sends nothing. The choices stay in kind_, note_ and always_ until body() puts them together.
NotSaleSheet::NotSaleSheet(const QJsonObject& payment, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("notSaleSheet"));
    const QString name = textOf(payment, QStringLiteral("payer_name"));
    const QString title =
        zamo::tr("Not a sale: {amount} from {name}",
                 {{"amount", formatSantim(intOf(payment, QStringLiteral("amount_santim")))},
                  {"name", name}});
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(8);
    column->addWidget(themeLabel(QStringLiteral("notSaleTitle"), title, textColor, 18, 700));
    column->addWidget(themeLabel(
        QStringLiteral("notSaleExplained"),
        zamo::tr("It leaves the inbox and is never counted as income. You can bring it back."),
        mutedTextColor, 14, 400));

    auto* reasons = new QButtonGroup(this);
    for (const NotSaleReason& reason : notSaleReasons()) {
        auto* radio = new QRadioButton(zamo::tr(reason.label));
        radio->setObjectName(QStringLiteral("reason-%1").arg(QLatin1String(reason.kind)));
        radio->setAccessibleName(radio->text());
        // kind_ already holds the starting choice, and its radio button is checked to match. This
        // comes before the connection, so the handler does not run for it.
        radio->setChecked(kind_ == QLatin1String(reason.kind));
        reasons->addButton(radio);
        const QString kind = QString::fromLatin1(reason.kind);
        // A change of choice fires this twice, for the button going off and for the one going on.
        // Only the second may set kind_, or the result would depend on their order.
        connect(radio, &QRadioButton::toggled, this, [this, kind](bool on) {
            if (on) kind_ = kind;
        });
        column->addWidget(radio);
    }

    note_ = formField(QStringLiteral("notSaleNote"), zamo::tr("Note (optional)"), {});
    column->addWidget(note_);

    auto* alwaysRow = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString alwaysText = zamo::tr("Always for {name}", {{"name", name}});
    texts->addWidget(
        themeLabel(QStringLiteral("notSaleAlwaysLabel"), alwaysText, textColor, 15, 600));
    texts->addWidget(themeLabel(QStringLiteral("notSaleAlwaysHint"),
                                zamo::tr("Their next payments skip the inbox too."), mutedTextColor,
                                13, 400));
    alwaysRow->addLayout(texts, 1);
    always_ = new CheckToggle;
    always_->setObjectName(QStringLiteral("notSaleAlways"));
    always_->setAccessibleName(alwaysText);
    alwaysRow->addWidget(always_, 0, Qt::AlignVCenter);
    column->addLayout(alwaysRow);

    auto* confirm =
        styledButton(QStringLiteral("notSaleConfirm"), zamo::tr("Not a sale"), "primary");
    // Accepting just closes the sheet with a positive result; the request is made by markNotSale
    // afterwards.
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    column->addSpacing(4);
    column->addWidget(confirm);
    if (parent) resize(std::min(520, parent->window()->width()), sizeHint().height());
}

// Reads the live widgets, so it has to be called while the sheet still exists.
QJsonObject NotSaleSheet::body() const {
    return notSaleBody(kind_, note_->text(), always_->isChecked());
}

// Gives true only when the post went through. A closed sheet, a vanished context, a payment
// without a path and a failed request all give false, and only the failed request shows a message.
QCoro::Task<bool> markNotSale(QWidget* context, QJsonObject payment) {
    QPointer<QWidget> self(context);
    QPointer<NotSaleSheet> sheet = new NotSaleSheet(payment, context);
    const int answer = co_await openAndWait(sheet);
    // The sheet is a child of `context`; if that was destroyed while the sheet was open, the sheet
    // is gone too and there is no answer to read.
    if (!sheet) co_return false;
    // Taken before the sheet is given up for deletion, and whatever the answer was, so that the
    // sheet is released on one path for both outcomes.
    const QJsonObject body = sheet->body();
    sheet->deleteLater();
    if (answer != QDialog::Accepted || !self) co_return false;
    const auto path = paymentPath(payment, QStringLiteral("not-sale"));
    if (!path) co_return false;
    try {
        co_await api().apiPost(*path, body);
    } catch (const std::exception& e) {
        if (self) showErrorSnack(self, e);
        co_return false;
    }
    co_return true;
}

// render() runs first with no reply yet, which puts the spinner up. load() is not awaited: it runs
// to its first wait, the constructor returns, and the rest follows when the server answers.
NotSaleListPage::NotSaleListPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("notSaleList"));
    const LoadingColumn parts = addLoadingColumn(this);
    spinner_ = parts.spinner;
    listHost_ = parts.list;
    column_ = parts.column;
    render();
    load();
}

// Tells the coroutines still waiting that the page is gone. Each holds its own share of the flag,
// so the flag can be read after the page's members no longer exist.
NotSaleListPage::~NotSaleListPage() {
    *alive_ = false;
}

// loaded() is emitted after a success and after a failure, but not once the page is gone. A
// failure leaves reply_ alone, so a list already on screen stays.
QCoro::Task<> NotSaleListPage::load() {
    const std::shared_ptr<bool> alive = alive_;
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/inbox/not-sales"));
        // Comes before any member is touched: after the wait `this` may no longer exist, and only
        // the local `alive` can be relied on.
        if (!*alive) co_return;
        reply_ = reply.toObject();
        render();
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        showErrorSnack(this, e);
    }
    Q_EMIT loaded();
}

// Takes the payment by value, as the coroutine may outlast the button that started it. Without a
// path nothing is sent and loaded() is not emitted.
QCoro::Task<> NotSaleListPage::restore(QJsonObject payment) {
    const auto path = paymentPath(payment, QStringLiteral("restore"));
    if (path) co_await actThenReload(*path, QJsonObject{});
}

// The rule is named to the server by the payer's text, exactly as it came in the "always" list.
QCoro::Task<> NotSaleListPage::forget(QString payer) {
    QJsonObject body;
    body.insert(QStringLiteral("payer"), payer);
    co_await actThenReload(QStringLiteral("/inbox/always/forget"), std::move(body));
}

// The shared course of restore and forget. loaded() is emitted once per run while the page lives:
// here after a failed post, or by load() after a successful one.
QCoro::Task<> NotSaleListPage::actThenReload(QString path, QJsonObject body) {
    const std::shared_ptr<bool> alive = alive_;
    try {
        co_await api().apiPost(path, std::move(body));
        if (!*alive) co_return;
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        // Shown, and the page stays as it was: no reload.
        showErrorSnack(this, e);
        Q_EMIT loaded();
        co_return;
    }
    co_await load();
}

// Builds the whole list anew from reply_ each time, so no widget has to be matched with a changed
// payment. Without a reply only the spinner shows.
void NotSaleListPage::render() {
    spinner_->setVisible(!reply_);
    listHost_->setVisible(bool(reply_));
    if (!reply_) return;

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("notSaleContent"));
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);

    const QJsonArray always = listOf(*reply_, QStringLiteral("always"));
    if (!always.isEmpty()) {
        list->addWidget(themeLabel(QStringLiteral("alwaysHeading"), zamo::tr("Always not a sale"),
                                   textColor, 15, 700));
        auto* chipsBox = new QWidget;
        auto* chips = new FlowRow(chipsBox, 8);
        for (const QJsonValue& v : always) {
            const QString payer = v.toString();
            // The invalid colour makes the chip use the theme's text colour. Its constructor names
            // it after the payer, so the accessible name set below must come later to replace that
            // with what a press does.
            auto* chip = new InboxChip(payer, QStringLiteral("close"), QColor(), true);
            chip->setObjectName(QStringLiteral("forget-%1").arg(payer));
            chip->setAccessibleName(zamo::tr("Forget the rule for {name}", {{"name", payer}}));
            connect(chip, &QAbstractButton::clicked, this, [this, payer] { forget(payer); });
            chips->addWidget(chip);
        }
        list->addWidget(chipsBox);
    }

    const QJsonArray payments = listOf(*reply_, QStringLiteral("payments"));
    // Looks at the payments only, so "Nothing here." can stand below a row of rules.
    if (payments.isEmpty()) {
        auto* none = themeLabel(QStringLiteral("notSaleNothing"), zamo::tr("Nothing here."),
                                mutedTextColor, 15, 400);
        none->setAlignment(Qt::AlignCenter);
        list->addSpacing(24);
        list->addWidget(none);
    }
    for (const QJsonValue& v : payments) {
        const QJsonObject payment = v.toObject();
        // The status decides icon and button: "courier" shows the motorbike in the accent colour,
        // any other the muted block sign. Only "dismissed" gets "Back to inbox", so a courier
        // payment is listed without a button.
        const bool courier = textOf(payment, QStringLiteral("status")) == QLatin1String("courier");
        const bool dismissed =
            textOf(payment, QStringLiteral("status")) == QLatin1String("dismissed");
        auto* inside = new QWidget;
        auto* row = new QHBoxLayout(inside);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new IconView(courier ? QStringLiteral("motorbike") : QStringLiteral("block"),
                                    courier ? accentColor() : mutedTextColor(), 22));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        const QString title = formatSantim(intOf(payment, QStringLiteral("amount_santim"))) +
                              QStringLiteral(" · ") + textOf(payment, QStringLiteral("payer_name"));
        texts->addWidget(themeLabel(QStringLiteral("setAsideTitle"), title, textColor, 15, 600));
        texts->addWidget(themeLabel(QStringLiteral("setAsideSubtitle"), setAsideSubtitle(payment),
                                    mutedTextColor, 13, 400));
        row->addLayout(texts, 1);
        if (dismissed) {
            auto* back = styledButton(
                QStringLiteral("restore-%1").arg(textOf(payment, QStringLiteral("id"))),
                zamo::tr("Back to inbox"), "text");
            // The lambda keeps its own copy of the payment, as the loop's one ends with this
            // round.
            connect(back, &QPushButton::clicked, this, [this, payment] { restore(payment); });
            row->addWidget(back);
        }
        auto* card = new AppCard(inside);
        card->setPadding(12);
        card->setObjectName(
            QStringLiteral("setAside-%1").arg(textOf(payment, QStringLiteral("id"))));
        list->addWidget(card);
    }
    list->addStretch();

    // The new content goes in only when it is complete, so the old list stays in place while this
    // one is built.
    replaceColumnContent(column_, content_, content);
}

}  // namespace zamo
