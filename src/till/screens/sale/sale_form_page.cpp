/*
 * One SaleFormState drives the form: signals from the fields, the builder panel and the pay-method
 * control write into it, and redraw(), or redrawPanel() for the bottom panel alone, puts it back
 * on screen. The builder reports selection and bill through a callback, and saving, the receipt
 * check and Pay by QR read those copies. Saving and the dialogs are coroutines that may outlast
 * the form, so each takes its own alive_ pointer first and tests it after waiting, before it
 * touches a member. A saved or queued sale ends in reset(), which clears the state before
 * restarting the builder from it.
 */
#include "till/screens/sale/sale_form_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/shell/rebuild_drafts.h"
#include "core/shell/screens.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/choice_chips.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/initials_avatar.h"
#include "core/ui/price_input.h"
#include "core/ui/reading_order.h"
#include "core/ui/save_shortcut.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/tag_chip.h"
#include "core/ui/theme_label.h"
#include "till/sale/item_usage.h"
#include "till/sale/receipt_preview.h"
#include "till/sale/sale_save.h"
#include "till/screens/customer_row.h"
#include "till/screens/payment_amount_panel.h"
#include "till/screens/payqr/pay_by_qr_page.h"
#include "till/screens/sale/growing_text_field.h"
#include "till/screens/sale/receipt_cards.h"
#include "till/screens/sale/receipt_dialog.h"
#include "till/screens/sale/sale_builder_panel.h"
#include "till/screens/sale_saved_bar.h"

namespace zamo {

namespace {

constexpr int kTipColumns = 3;

// These positions must match the order of the segments given to method_ in build() and the reverse
// mapping in its chosenChanged handler. A value outside the enum falls through to Cash.
int methodIndex(PayMethod method) {
    switch (method) {
        case PayMethod::Cash:
            return 0;
        case PayMethod::Qr:
            return 1;
        case PayMethod::Type:
            return 2;
    }
    return 0;
}

// One person's sales through the staff's sheet; nothing leads there while it is missing.
OpenPersonSales personSalesOf(HomeContext& home) {
    // An empty function, rather than one that does nothing, lets the builder panel see that there
    // is nothing to open.
    if (!screens().showPersonSales) return {};
    // The returned function may be kept longer than the shell lives. It holds home by reference,
    // so this pointer, which turns null with the shell's events, decides whether home may still be
    // used.
    const QPointer<HomeEvents> shell = &home.events();
    return [&home, shell](const QJsonObject& person) {
        if (shell && screens().showPersonSales) screens().showPersonSales(home, person);
    };
}

ThemeLabel* fieldLabel(const QString& objectName, const QString& text) {
    return themeLabel(objectName, text, mutedTextColor, 14, 500);
}

}  // namespace

SaleFormPage::SaleFormPage(HomeContext& home, QWidget* parent) : QWidget(parent), home_(home) {
    setObjectName(QStringLiteral("saleFormPage"));
    RebuildDrafts& drafts = RebuildDrafts::instance();
    const std::optional<SaleFormState> held = drafts.take<SaleFormState>(RebuildDrafts::saleKind);
    // A held sale wins: with one present, neither the scanner request nor the prefill is taken
    // from the shell.
    const bool scanNext = !held && home_.takeOpenScanner();
    if (held) {
        state_ = *held;
    } else {
        if (scanNext) state_.method = PayMethod::Qr;
        if (const auto prefill = home_.takeSalePrefill()) applySalePrefill(state_, *prefill);
    }
    // Comes before build(), because builderInputs() reads deviceItemUsage() there.
    loadItemUsage();
    build();
    if (held) {
        // redraw() never writes the two text fields, so their texts are put back here, once
        // build() has made them. Each call fires textChanged, which stores the same text in state_
        // again.
        cash_->setText(state_.cashText);
        typed_->setPlainText(state_.typedText);
    }
    redraw();
    // The app is about to be built afresh (a change of language): the sale goes across.
    connect(&drafts, &RebuildDrafts::collecting, this, [this] {
        if (!keepAcrossRebuild(state_)) return;
        const SaleBuilderModel& builder = builder_->model();
        RebuildDrafts::instance().put(RebuildDrafts::saleKind,
                                      resumedSaleForm(state_, builder.person(), builder.cart()));
    });
    // A receipt whose check the rebuild cut off is checked again.
    if (held && state_.scanned && !state_.preview)
        QTimer::singleShot(0, this, [this] {
            // Tested again because the timer runs on a later turn of the event loop, when the
            // receipt may be gone or already previewed. Having the form as its context, the timer
            // is dropped if the form dies first.
            if (state_.scanned && !state_.preview) previewReceipt(*state_.scanned);
        });
    connect(&home_.events(), &HomeEvents::shopDataChanged, this, [this] {
        // The new tip chips start without their check mark, so redraw() has to follow
        // buildTipChips().
        builder_->setLists(home_.workerMembers(), home_.catalogItems());
        buildTipChips();
        redraw();
    });
    // After the first frame, so the dialog opens over the form.
    if (scanNext) QTimer::singleShot(0, this, [this] { scanReceipt(); });
}

// This body runs before the QWidget base deletes the child widgets, so a coroutine resumed by a
// dying dialog already reads false. The flag itself lives on in the coroutines' shared copies.
SaleFormPage::~SaleFormPage() {
    *alive_ = false;
}

// The starting person and cart come from state_, so whatever changes state_ must run before the
// inputs are read; reset() relies on that order.
SaleBuilderInputs SaleFormPage::builderInputs() const {
    SaleBuilderInputs in;
    in.staff = home_.workerMembers();
    in.items = home_.catalogItems();
    in.initialPerson = state_.initialPerson;
    in.initialCart = state_.initialCart;
    in.usage = deviceItemUsage();
    return in;
}

// Worked out anew at every Tab press, because chips, customer row and receipt cards are replaced
// while the form is open and an order set once would go stale.
bool SaleFormPage::focusNextPrevChild(bool next) {
    orderTabsByReading(this);
    return QWidget::focusNextPrevChild(next);
}

// Makes the fixed widgets once and leaves visibility and most values to redraw(). Since redraw()
// uses widgets from the whole of this function, down to panel_, none of the callbacks connected
// here may run it before build() returns.
void SaleFormPage::build() {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* scrollHost = new QWidget;
    scrollHost->setObjectName(QStringLiteral("saleFormScroll"));
    QVBoxLayout* column = scrollingColumn(scrollHost, 760, QMargins(16, 16, 16, 24));
    column->setSpacing(14);
    page->addWidget(scrollHost, 1);

    mode_ = new SegmentedControl(
        QStringLiteral("saleMode"),
        {{QStringLiteral("saleModeSale"), zamo::tr("Sale"), QStringLiteral("receipt")},
         {QStringLiteral("saleModeTip"), zamo::tr("Tip only"), QStringLiteral("sparkle")}});
    connect(mode_, &SegmentedControl::chosenChanged, this,
            [this](int index) { setTipOnly(index == 1); });
    column->addWidget(mode_);

    bookingTag_ = new TagChip(zamo::tr("From a booking"), bookingColor(),
                              icon(QStringLiteral("calendar_month"), bookingColor(), 14));
    bookingTag_->setObjectName(QStringLiteral("fromBookingTag"));
    column->addWidget(bookingTag_, 0, Qt::AlignLeft);

    builder_ = new SaleBuilderPanel(
        builderInputs(), {true,
                          [this](const std::optional<SaleSelection>& selection, qint64 bill) {
                              // The form's copies of what the panel holds: redrawPanel(), save()
                              // and openPayByQr() look here, not at the panel.
                              state_.selection = selection;
                              state_.bill = bill;
                              redraw();
                          },
                          personSalesOf(home_)});
    column->addWidget(builder_);

    customerHost_ = new QVBoxLayout;
    customerHost_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(customerHost_);

    tipSection_ = new QWidget;
    tipSection_->setObjectName(QStringLiteral("tipSection"));
    auto* tip = new QVBoxLayout(tipSection_);
    tip->setContentsMargins(0, 0, 0, 0);
    tip->setSpacing(10);
    auto* who = new QLabel(zamo::tr("Who gets the tip?"));
    who->setObjectName(QStringLiteral("tipHeading"));
    who->setProperty("kind", "heading");
    tip->addWidget(who);
    tipGrid_ = new QGridLayout;
    tipGrid_->setSpacing(8);
    tip->addLayout(tipGrid_);
    column->addWidget(tipSection_);
    buildTipChips();

    method_ = new SegmentedControl(QStringLiteral("payMethod"),
                                   {{QStringLiteral("methodCash"), zamo::tr("Cash"), {}},
                                    {QStringLiteral("methodQr"), zamo::tr("Scan QR"), {}},
                                    {QStringLiteral("methodType"), zamo::tr("Type"), {}}});
    connect(method_, &SegmentedControl::chosenChanged, this, [this](int index) {
        // The reverse of methodIndex(): 1 is Qr, 2 is Type, and any other index counts as Cash.
        setMethod(index == 1 ? PayMethod::Qr : index == 2 ? PayMethod::Type : PayMethod::Cash);
    });
    column->addWidget(method_);

    cashSection_ = new QWidget;
    auto* cash = new QVBoxLayout(cashSection_);
    cash->setContentsMargins(0, 0, 0, 0);
    cash->setSpacing(6);
    cashLabel_ = fieldLabel(QStringLiteral("cashLabel"), QString());
    cash->addWidget(cashLabel_);
    cash_ = formField(QStringLiteral("cashField"), QString(), QString());
    acceptBirrOnly(cash_);
    connect(cash_, &QLineEdit::textChanged, this, [this](const QString& text) {
        state_.cashText = text;
        // The narrow redraw is enough for typing; a full redraw() would throw away and rebuild the
        // customer row and receipt cards at every keystroke.
        redrawPanel();
    });
    connect(cash_, &QLineEdit::returnPressed, this, [this] {
        // save() itself refuses only a second run while one is going, so Enter has to ask whether
        // the form is ready.
        if (saveEnabled(state_)) save();
    });
    cash->addWidget(cash_);
    cashHint_ =
        themeLabel(QStringLiteral("cashHint"), zamo::tr("Anything above the bill becomes the tip"),
                   mutedTextColor, 13, 400);
    cash->addWidget(cashHint_);
    column->addWidget(cashSection_);

    qrSection_ = new QWidget;
    qrColumn_ = new QVBoxLayout(qrSection_);
    qrColumn_->setContentsMargins(0, 0, 0, 0);
    qrColumn_->setSpacing(10);
    column->addWidget(qrSection_);

    typeSection_ = new QWidget;
    auto* type = new QVBoxLayout(typeSection_);
    type->setContentsMargins(0, 0, 0, 0);
    type->setSpacing(6);
    const QString typedLabel = zamo::tr("Receipt link, SMS text or transaction number");
    type->addWidget(fieldLabel(QStringLiteral("typedLabel"), typedLabel));
    typed_ = new GrowingTextField(QStringLiteral("typedField"), typedLabel, 3, false);
    connect(typed_, &QPlainTextEdit::textChanged, this, [this] {
        state_.typedText = typed_->text();
        redrawPanel();
    });
    type->addWidget(typed_);
    // clang-format off
    type->addWidget(themeLabel(QStringLiteral("typedHint"), zamo::tr("Usually not needed: Telebirr and CBE payments arrive in the Inbox"), mutedTextColor, 13, 400));
    // clang-format on
    column->addWidget(typeSection_);
    column->addStretch();

    panel_ = new PaymentAmountPanel;
    // Added below the scrolling part, not inside it, so the amounts and Save stay in view however
    // long the form grows.
    page->addWidget(panel_);
    saveWithCtrlS(this, panel_->saveButton());
}

void SaleFormPage::buildTipChips() {
    for (PersonChip* chip : std::as_const(tipChips_)) {
        // Hidden at once because deleteLater() waits for the event loop, while the new chips go
        // into the same grid cells now.
        chip->hide();
        chip->deleteLater();
    }
    tipChips_.clear();
    const QList<StaffMember>& staff = home_.workerMembers();
    for (int i = 0; i < staff.size(); ++i) {
        auto* chip = new PersonChip(staff[i].record);
        // The chip remembers the id, not the position: the staff list may have changed by the time
        // it is tapped.
        const qint64 id = staff[i].id;
        connect(chip, &QAbstractButton::clicked, this, [this, id] {
            state_.tipReceiver = id;
            redraw();
        });
        // Fills row by row: with three columns the fifth member, i = 4, lands in row 1, column 1.
        tipGrid_->addWidget(chip, i / kTipColumns, i % kTipColumns);
        tipChips_ << chip;
    }
}

void SaleFormPage::setTipOnly(bool tipOnly) {
    // Also ends the round trip when redraw() sets the mode control to the mode already held.
    if (state_.tipOnly == tipOnly) return;
    state_.tipOnly = tipOnly;
    if (!tipOnly) {
        // The builder starts again from where the form started; until it reports, the form
        // holds what it shows: nothing.
        state_.selection.reset();
        state_.bill = 0;
        // Restarted after the clearing, so a report made during the restart is not wiped.
        builder_->restart(builderInputs());
    }
    redraw();
}

void SaleFormPage::setMethod(PayMethod method) {
    state_.method = method;
    redraw();
    // Choosing Scan QR opens the dialog straight away unless a receipt is already held. The
    // constructor sets the method directly in state_ instead, so its own delayed scan is the one
    // that opens.
    if (method == PayMethod::Qr && !state_.scanned) scanReceipt();
}

void SaleFormPage::reset() {
    resetSaleForm(state_);
    ++scanGeneration_;  // a check still running is for the receipt just cleared
    cash_->clear();
    {
        // With signals blocked, this clear does not reach state_.typedText, whose value is left to
        // resetSaleForm(). The cash field above is not blocked and writes its empty text back
        // itself.
        const QSignalBlocker quiet(typed_);
        typed_->clear();
    }
    builder_->restart(builderInputs());
    redraw();
}

QCoro::Task<> SaleFormPage::save() {
    // Stops a second press, Enter or shortcut from sending the same sale twice while the first is
    // under way.
    if (state_.saving) co_return;
    const std::shared_ptr<bool> alive = alive_;
    HomeContext& home = home_;
    // The shell's events go with the shell: while they are there, so is it.
    const QPointer<HomeEvents> shell = &home.events();
    // Form and staff are copied before the wait: the fields stay on screen meanwhile, and the form
    // itself may be gone when the reply comes.
    const SaleForm form = saleFormOf(state_);
    const QList<StaffMember> staff = home.workerMembers();
    state_.saving = true;
    redrawPanel();
    // Two statements, not a conditional: GCC 12 frees a co_await's result early inside ?:.
    SaleOutcome out;
    if (form.tipOnly)
        out = co_await saveTipOnly(form, staff);
    else
        out = co_await saveSale(form, staff, state_.bill);
    switch (out.kind) {
        case SaleOutcome::Kind::Saved:
            // Shell and form are tested apart, because the form can be replaced while the shell
            // lives on; the notice needs the first, the clearing needs the second.
            if (shell) showSaleSavedNotice(home, out.reply, personSalesOf(home));
            if (*alive) reset();
            break;
        case SaleOutcome::Kind::Queued:
            if (shell) home.postMessageBar(out.notice);
            if (*alive) reset();
            break;
        case SaleOutcome::Kind::NotSaved:
            // Said only where the form still is; the form keeps everything for another try.
            if (*alive && shell) home.postMessageBar(out.notice);
            break;
    }
    if (!*alive) co_return;
    state_.saving = false;
    redrawPanel();
    Q_EMIT saveEnded();
}

QCoro::Task<> SaleFormPage::scanReceipt() {
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<QString> receipt = co_await openReceiptDialog(this);
    // A dialog closed without a receipt leaves the earlier receipt and its preview as they were.
    if (!*alive || !receipt) co_return;
    co_await previewReceipt(*receipt);
}

// The receipt is taken by value: the constructor passes *state_.scanned, which is assigned below,
// and the text must last across the wait.
QCoro::Task<> SaleFormPage::previewReceipt(QString receipt) {
    const std::shared_ptr<bool> alive = alive_;
    const int scan = ++scanGeneration_;
    state_.scanned = receipt;
    state_.preview.reset();
    state_.reading = true;
    redraw();
    const PreviewOutcome out = co_await requestReceiptPreview(receipt);
    // If check 1 is still waiting when check 2 starts, scanGeneration_ is 2 and reply 1 ends here.
    // It leaves the reading flag alone, which by then belongs to the newer check.
    if (!*alive || scan != scanGeneration_) co_return;
    switch (out.kind) {
        case PreviewOutcome::Kind::Preview:
            state_.preview = out.preview;
            break;
        case PreviewOutcome::Kind::Refused: {
            // A refused receipt is let go, so it cannot be saved with the sale.
            state_.scanned.reset();
            MessageBarItem notice;
            notice.text = out.message;
            notice.kind = MessageBarKind::Error;
            home_.postMessageBar(notice);
            break;
        }
        // The receipt stays, without a preview. That is the same state in which the constructor
        // starts the check again after a rebuild.
        case PreviewOutcome::Kind::Failed:
            break;
    }
    state_.reading = false;
    redraw();
    Q_EMIT previewEnded();
}

QCoro::Task<> SaleFormPage::chooseCustomer() {
    if (!screens().pickCustomer) co_return;
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<QJsonObject> customer = co_await screens().pickCustomer(home_, QString());
    // Leaving the picker without a choice keeps the customer already set.
    if (!*alive || !customer) co_return;
    state_.customer = customer;
    redraw();
}

QCoro::Task<> SaleFormPage::openPayByQr() {
    // Repeats the conditions under which redrawPanel() offers the button and adds payByQrOpen_,
    // which keeps a second page from opening over the first. payByQrSale() and payByQrDelivery()
    // dereference the selection unchecked and depend on this test.
    if (state_.tipOnly || !state_.selection || state_.bill <= 0 || state_.saving || payByQrOpen_)
        co_return;
    const std::shared_ptr<bool> alive = alive_;
    payByQrOpen_ = true;
    // Built outside the coroutine: GCC 12 destroys a braced temporary of a coroutine twice.
    co_await openPayByQrPage(home_, this, payByQrSale(), payByQrDelivery());
    if (*alive) payByQrOpen_ = false;
}

// Needs a selection to be present. Without a customer, customerId keeps its default.
PayByQrSale SaleFormPage::payByQrSale() const {
    PayByQrSale sale;
    sale.bill = state_.bill;
    sale.selection = *state_.selection;
    if (state_.customer) sale.customerId = intOf(*state_.customer, QStringLiteral("id"));
    sale.lineLabels = payByQrLineLabels(sale.selection, home_.catalogItems());
    return sale;
}

PayByQrWatch::Delivery SaleFormPage::payByQrDelivery() {
    HomeContext& home = home_;
    const QPointer<HomeEvents> shell = &home.events();
    // The reply may come after the form has changed or gone, so the cart is copied as it was when
    // the page opened. The usage count needs neither shell nor form; the form pointer is followed
    // only while alive is true.
    return [alive = alive_, shell, &home, form = this,
            cart = state_.selection->cart](const QJsonObject& reply) {
        bumpItemUsage(cart);
        if (shell) showSaleSavedNotice(home, reply, personSalesOf(home));
        if (*alive) form->reset();
    };
}

void SaleFormPage::redraw() {
    const bool sale = !state_.tipOnly;
    mode_->setChosen(sale ? 0 : 1);
    bookingTag_->setVisible(sale && state_.bookingId);
    builder_->setVisible(sale);
    tipSection_->setVisible(!sale);
    const auto receiver = effectiveTipReceiver(state_, home_.workerMembers());
    // Chips are matched by object name: receiver 7 checks the chip named tipPerson-7. With no
    // receiver, every chip is unchecked.
    for (PersonChip* chip : std::as_const(tipChips_))
        chip->setChecked(receiver && chip->objectName() ==
                                         QStringLiteral("tipPerson-") + QString::number(*receiver));
    redrawCustomer();

    method_->setChosen(methodIndex(state_.method));
    cashSection_->setVisible(state_.method == PayMethod::Cash);
    qrSection_->setVisible(state_.method == PayMethod::Qr);
    typeSection_->setVisible(state_.method == PayMethod::Type);
    const QString label = sale ? zamo::tr("Cash received (birr)") : zamo::tr("Tip amount (birr)");
    cashLabel_->setText(label);
    cash_->setAccessibleName(label);
    cash_->setPlaceholderText(sale && state_.bill > 0 ? cashPlaceholder(state_.bill) : QString());
    cashHint_->setVisible(sale);
    // The column around the section keeps the section's height from before the hint went
    // until the section's own layout has run again, a pass later; meanwhile the label above
    // the field took the hint's room. Told now, the column measures the section anew.
    cashSection_->updateGeometry();
    redrawReceipt();
    redrawPanel();
}

void SaleFormPage::redrawCustomer() {
    if (customerRow_) {
        customerRow_->hide();
        // Deleted later because this can run from the row's own remove button, by way of redraw();
        // deleting the row at once would destroy the button in the middle of its click.
        customerRow_->deleteLater();
        customerRow_ = nullptr;
    }
    const bool picker = bool(screens().pickCustomer);
    // Without a picker the row still appears for a customer already in the form, so that the
    // customer can be removed.
    if (state_.tipOnly || (!picker && !state_.customer)) return;

    std::function<void()> choose;
    if (picker) choose = [this] { chooseCustomer(); };
    QWidget* card = customerRowCard(state_.customer, std::move(choose), [this] {
        state_.customer.reset();
        redraw();
    });
    customerHost_->addWidget(card);
    customerRow_ = card;
}

void SaleFormPage::redrawReceipt() {
    // takeAt() hands over the layout item but not the widget in it, so the two are freed
    // separately. The column is emptied for every method, and cards are built again just for Scan
    // QR.
    while (QLayoutItem* item = qrColumn_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (state_.method != PayMethod::Qr) return;
    qrColumn_->addWidget(
        receiptCard(state_.scanned, state_.selection.has_value(), [this] { scanReceipt(); }));
    // previewCard() may return null, and then the receipt card stands alone.
    if (QWidget* preview = previewCard(state_.reading, state_.preview, state_.bill))
        qrColumn_->addWidget(preview);
}

void SaleFormPage::redrawPanel() {
    PaymentAmountInputs in;
    // Tip only leaves the old bill in state_, so it is masked here and the whole amount is weighed
    // against a bill of 0.
    in.bill = state_.tipOnly ? 0 : state_.bill;
    in.paid = paidAmount(state_);
    in.saveLabel = saveLabel(state_);
    // Left empty when the form is not ready, which tells the panel there is no save to run.
    if (saveEnabled(state_)) in.save = [this] { save(); };
    if (!state_.tipOnly && state_.selection && state_.bill > 0 && !state_.saving)
        in.payByQr = [this] { openPayByQr(); };
    in.hint = paymentHint(state_);
    panel_->setInputs(std::move(in));
}

}  // namespace zamo
