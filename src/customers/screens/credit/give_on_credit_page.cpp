/*
 * Runs the dialog that records goods taken on credit. take_ holds the search text, the counts, the
 * typed amount and the note; the fields and buttons write into it, and renderItems() and render()
 * draw from it. renderItems() rebuilds the item rows, while render() refreshes only the amount
 * field and the save button. Saving posts the body that take_ builds, and an owner refused with
 * status 409 may repeat it with force after a question.
 */
#include "customers/screens/credit/give_on_credit_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <optional>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/idempotent_post.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "customers/bookings/booking_form_data.h"

namespace zamo {
namespace {

QString currencyWord() {
    return isAmharic() ? QStringLiteral("ብር") : QStringLiteral("ETB");
}

}  // namespace

// key_ is made once per dialog, so a retry or a forced repeat carries the same key as the first
// post and can be recognised as the same take.
GiveOnCreditPage::GiveOnCreditPage(qint64 customerId, QString customerName, QWidget* parent)
    : QDialog(parent), id_(customerId), name_(std::move(customerName)), key_(newIdempotencyKey()) {
    setObjectName(QStringLiteral("giveOnCreditPage"));
    resize(480, 640);
    QVBoxLayout* column = dialogColumn(this, QStringLiteral("giveOnCreditTitle"),
                                       zamo::tr("{name} takes on credit", {{"name", name_}}));
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("giveOnCreditSearch"));
    search_->setPlaceholderText(zamo::tr("Search"));
    search_->setAccessibleName(zamo::tr("Search"));
    // A search changes which rows exist, so the list is rebuilt; the counts live in take_ and are
    // read back as the rows are made.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        take_.setSearch(text);
        renderItems();
    });
    column->addWidget(search_);

    itemsBox_ = new QWidget;
    itemsColumn_ = new QVBoxLayout(itemsBox_);
    itemsColumn_->setContentsMargins(0, 0, 0, 0);
    itemsColumn_->setSpacing(4);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("giveOnCreditItems"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(itemsBox_);
    scroll->setMinimumHeight(220);
    column->addWidget(scroll, 1);

    amount_ = new QLineEdit;
    amount_->setObjectName(QStringLiteral("giveOnCreditAmount"));
    amount_->setPlaceholderText(zamo::tr("Or type the amount (birr)"));
    amount_->setAccessibleName(zamo::tr("Or type the amount (birr)"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(amount_, &QLineEdit::textChanged, this, [this](const QString& text) {
        take_.setAmountText(text);
        render();
    });
    column->addWidget(amount_);
    note_ = new QLineEdit;
    note_->setObjectName(QStringLiteral("giveOnCreditNote"));
    note_->setPlaceholderText(zamo::tr("Note (optional)"));
    note_->setAccessibleName(zamo::tr("Note (optional)"));
    connect(note_, &QLineEdit::textChanged, this,
            [this](const QString& text) { take_.setNote(text); });
    column->addWidget(note_);

    save_ = styledButton(QStringLiteral("giveOnCreditSave"), QString(), "primary");
    save_->setMinimumHeight(52);
    connect(save_, &QPushButton::clicked, this, [this] { giveOnCredit(); });
    column->addWidget(save_);

    // The first draw comes before the load: save_ was created without a text, and a typed amount
    // can be saved before the items arrive.
    renderItems();
    render();
    loadCreditServices();
}

QCoro::Task<> GiveOnCreditPage::loadCreditServices() {
    // The dialog can be destroyed while the load is awaited, so self is checked after each resume
    // before a member is touched.
    QPointer self(this);
    // The booking form's load: the shop's items, or the kept copy when the server cannot answer.
    try {
        const StaffAndServices loaded = co_await loadStaffAndServices();
        if (!self) co_return;
        showServices(loaded.services);
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
        // Emitted on failure too, so a listener is told that the load ended either way.
        Q_EMIT servicesLoaded();
    }
}

void GiveOnCreditPage::showServices(const QList<QJsonObject>& services) {
    QList<QJsonObject> active;
    // An item is kept only when "active" is the JSON boolean true; a missing field or a number
    // such as 1 falls back to false and the item is dropped.
    for (const QJsonObject& item : services)
        if (item.value(QStringLiteral("active")).toBool(false)) active << item;
    take_.setItems(std::move(active));
    renderItems();
    render();
    Q_EMIT servicesLoaded();
}

void GiveOnCreditPage::step(qint64 itemId, int delta) {
    take_.step(itemId, delta);
    // A count changes no row but its own: every counted item stays in the list.
    const qint64 qty = take_.quantity(itemId);
    // Only drawn rows have an entry; for another id just take_ and the button's total change.
    // Going from 1 to 0 sets the label to 0 and disables minus, so clicks cannot count below zero.
    if (const auto it = counts_.constFind(itemId); it != counts_.cend()) {
        it->first->setText(QString::number(qty));
        it->second->setEnabled(qty > 0);
    }
    render();
}

void GiveOnCreditPage::renderItems() {
    while (QLayoutItem* item = itemsColumn_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Later, not now: a press inside the row may be what got here.
            w->hide();
            w->deleteLater();
        }
        // takeAt() gives up ownership of the layout item, and deleting it does not delete its
        // widget. The stretch at the end has no widget and is removed here as well.
        delete item;
    }
    // The old entries point to labels and buttons that are about to be deleted, so they must go
    // before step() can look them up again.
    counts_.clear();
    for (const QJsonObject& item : take_.shownItems()) {
        const qint64 id = intOf(item, QStringLiteral("id"));
        const QString name = textOf(item, QStringLiteral("name"));
        const qint64 qty = take_.quantity(id);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("giveOnCreditItem_%1").arg(id));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 4, 4, 4);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(
            themeLabel(QStringLiteral("giveOnCreditItemName"), name, textColor, 15, 600));
        texts->addWidget(themeLabel(
            QStringLiteral("giveOnCreditItemPrice"),
            formatAmount(intOf(item, QStringLiteral("price_santim"))) + u' ' + currencyWord(),
            mutedTextColor, 13, 500));
        line->addLayout(texts, 1);
        auto* minus =
            new IconButton(QStringLiteral("remove"), zamo::tr("One less {name}", {{"name", name}}));
        minus->setObjectName(QStringLiteral("giveOnCreditLess_%1").arg(id));
        minus->setEnabled(qty > 0);
        connect(minus, &QAbstractButton::clicked, this, [this, id] { step(id, -1); });
        auto* count = themeLabel(QStringLiteral("giveOnCreditQty_%1").arg(id), QString::number(qty),
                                 textColor, 16, 700);
        count->setAlignment(Qt::AlignCenter);
        count->setMinimumWidth(28);
        auto* plus =
            new IconButton(QStringLiteral("add"), zamo::tr("One more {name}", {{"name", name}}));
        plus->setObjectName(QStringLiteral("giveOnCreditMore_%1").arg(id));
        connect(plus, &QAbstractButton::clicked, this, [this, id] { step(id, 1); });
        line->addWidget(minus);
        line->addWidget(count);
        line->addWidget(plus);
        counts_.insert(id, {count, minus});
        itemsColumn_->addWidget(row);
    }
    itemsColumn_->addStretch();
}

// The amount field hides once an item is counted and returns when no item is. Save stays enabled
// at a total of zero, where giveOnCredit() answers with a message.
void GiveOnCreditPage::render() {
    amount_->setVisible(!take_.anyCounted());
    save_->setEnabled(!saving_);
    save_->setText(saving_ ? zamo::tr("Saving…")
                           : zamo::tr("Add to their credit") + QStringLiteral(" · ") +
                                 formatSantim(take_.amount()));
    save_->setAccessibleName(save_->text());
}

QCoro::Task<> GiveOnCreditPage::giveOnCredit(bool force) {
    QPointer self(this);
    if (take_.amount() <= 0) {
        showErrorSnack(this, zamo::tr("Pick the items they took, or type the amount"));
        co_return;
    }
    // A second press during a post is dropped. The forced call is let through because it starts
    // while saving_ is still true from the refused one.
    if (saving_ && !force) co_return;
    saving_ = true;
    render();
    // Built before the wait, so typing during the post does not alter what is sent.
    const QJsonObject body = take_.body(force);
    const QString path = QStringLiteral("/credit/%1/take").arg(id_);
    // Carries the refusal out of the catch block, because C++ does not allow co_await inside a
    // handler.
    std::optional<QString> conflict;
    try {
        co_await postWithKey(path, body, key_);
        if (!self) co_return;
        saving_ = false;
        Q_EMIT saveEnded();
        accept();
        co_return;
    } catch (const ApiError& e) {
        if (!self) co_return;
        // Over the limit only the owner may go on, and the server checks that too.
        if (e.status == 409 && api().signIn().role == u"owner" && !force)
            conflict = e.message;
        else
            showErrorSnack(this, e);
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    if (conflict) {
        // Asked once at most per press: a 409 on the forced call fails the !force test above and
        // is shown as an error instead.
        const bool anyway = co_await aboveLimitDialog(this, *conflict);
        if (!self) co_return;
        if (anyway) {
            // The same take again with force; the sheet stays busy until it ends.
            co_await giveOnCredit(true);
            co_return;
        }
    }
    // Reached after an error or a declined question. The entries and key_ are kept, so the user
    // can change something or press save again.
    saving_ = false;
    render();
    Q_EMIT saveEnded();
}

// The message is taken by value, so the coroutine holds its own copy while the question is open.
QCoro::Task<bool> aboveLimitDialog(QWidget* parent, QString message) {
    co_return co_await confirmDialog(parent, zamo::tr("Above the limit"), message,
                                     zamo::tr("Give anyway"), zamo::tr("Cancel"));
}

}  // namespace zamo
