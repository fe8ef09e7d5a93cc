/*
 * Turns one waiting payment into a sale or a tip for one person and posts that choice to the
 * payment's assign path. The sale builder reports its selection and bill through a hook, which
 * stores them and has render hand fresh inputs to the amount panel. The panel's save action runs
 * assignAsSale, the text button runs assignAsTipOnly, and both end in send, which alone changes
 * saving_ and reply_. These coroutines can outlive the sheet, so those that use members after a
 * wait copy alive_ first and test it afterwards.
 */
#include "till/screens/inbox/payment_to_sale_sheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/person_avatar.h"
#include "core/ui/theme_label.h"
#include "till/inbox/payment_decisions.h"
#include "till/sale/item_usage.h"
#include "till/screens/customer_row.h"
#include "till/screens/payment_amount_panel.h"
#include "till/screens/sale/sale_builder_panel.h"

namespace zamo {

namespace {

// The tip dialog: one row per person.
class TipReceiverDialog : public QDialog {
public:
    // Pressing a row stores that person's id and accepts. Closing the dialog in another way leaves
    // chosen empty.
    TipReceiverDialog(const QList<StaffMember>& staff, qint64 amount, QWidget* parent)
        : QDialog(parent) {
        setObjectName(QStringLiteral("tipReceiver"));
        const QString title =
            zamo::tr("Tip of {amount}: who gets it?", {{"amount", formatSantim(amount)}});
        setWindowTitle(title);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(
            themeLabel(QStringLiteral("tipReceiverTitle"), title, textColor, 17, 700));
        for (const StaffMember& person : staff) {
            const qint64 id = person.id;
            auto* row = new QPushButton;
            row->setObjectName(QStringLiteral("tipTo-%1").arg(id));
            row->setProperty("kind", "text");
            const QString& name = person.name;
            // The button has no text of its own, since the name is in a child label, so assistive
            // tools need it set here.
            row->setAccessibleName(name);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(8, 4, 8, 4);
            auto* avatar = new PersonAvatar(person.record, 12);
            // The avatar and the label cover the button; they let the mouse through so that a
            // press on them still clicks the row.
            avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(avatar);
            auto* label = new QLabel(name);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(label, 1);
            // A QPushButton takes its size hint from its own text and icon, not from a layout
            // inside it, so without this the row would be too low for the avatar and name.
            row->setMinimumHeight(44);
            connect(row, &QPushButton::clicked, this, [this, id] {
                chosen = id;
                accept();
            });
            column->addWidget(row);
        }
    }
    std::optional<qint64> chosen;
};

}  // namespace

// staff is copied into staff_ here because the parameter itself is moved into the builder below;
// the tip dialog needs the list later.
PaymentToSaleSheet::PaymentToSaleSheet(QJsonObject payment, QList<StaffMember> staff,
                                       QList<CatalogItem> items, QWidget* parent)
    : QDialog(parent), payment_(std::move(payment)), staff_(staff) {
    setObjectName(QStringLiteral("paymentToSale"));
    // Read from payment_, as the parameter has already been moved from.
    const qint64 amount = intOf(payment_, QStringLiteral("amount_santim"));
    const QString title = zamo::tr("{amount} from {name}",
                                   {{"amount", formatSantim(amount)},
                                    {"name", textOf(payment_, QStringLiteral("payer_name"))}});
    setWindowTitle(title);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 8, 4);
    header->addWidget(themeLabel(QStringLiteral("assignTitle"), title, textColor, 18, 700), 1);
    auto* close = new IconButton(QStringLiteral("close"), zamo::tr("Close"));
    close->setObjectName(QStringLiteral("assignClose"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    outer->addLayout(header);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 4, 16, 12);
    // The hook calls render, which uses panel_ and tip_. Both are created further down, so the
    // hook must not run before they exist.
    builder_ = new SaleBuilderPanel(
        SaleBuilderInputs{std::move(staff), std::move(items), amount, {}, {}, deviceItemUsage()},
        SaleBuilderPanel::Hooks{false,
                                [this](const std::optional<SaleSelection>& selection, qint64 bill) {
                                    selection_ = selection;
                                    bill_ = bill;
                                    render();
                                },
                                {}});
    column->addWidget(builder_);
    // Stays empty until redrawCustomer fills it, and keeps the customer row's place between the
    // builder and the tip button.
    customerHost_ = new QVBoxLayout;
    customerHost_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(customerHost_);
    tip_ = styledButton(QStringLiteral("assignTipOnly"),
                        zamo::tr("Not a sale: only a tip for someone"), "text");
    setAccentIcon(tip_, QStringLiteral("hand"), 20);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(tip_, &QPushButton::clicked, this, [this] { assignAsTipOnly(); });
    column->addWidget(tip_, 0, Qt::AlignLeft);
    column->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // Outside the scroll area, so the amounts and the save button stay in view however long the
    // item list is.
    panel_ = new PaymentAmountPanel;
    panel_->setObjectName(QStringLiteral("assignAmountPanel"));
    outer->addWidget(panel_);

    // Over a window of 1280 by 1000 the sheet becomes 760 by 920; over one 600 wide it takes the
    // full 600.
    if (parent) {
        const QWidget* window = parent->window();
        resize(std::min(760, window->width()), int(window->height() * 0.92));
    }
    render();
}

// Waiting coroutines share this flag through their own pointer, so they can still read it when the
// sheet is gone.
PaymentToSaleSheet::~PaymentToSaleSheet() {
    *alive_ = false;
}

// Must follow each change of selection_, bill_ or saving_, since the panel holds only the inputs
// it was last given. The save action stays empty without a selection or while a request runs.
void PaymentToSaleSheet::render() {
    PaymentAmountInputs in;
    in.bill = bill_;
    in.paid = intOf(payment_, QStringLiteral("amount_santim"));
    in.saveLabel = saving_ ? zamo::tr("Saving…") : zamo::tr("Confirm");
    if (selection_ && !saving_) in.save = [this] { assignAsSale(); };
    if (!selection_)
        in.hint = zamo::tr("Tap the {items} the customer had", {{"items", itemsWord().toLower()}});
    panel_->setInputs(std::move(in));
    // Blocks the tip route while a request runs, so one payment does not get two decisions.
    tip_->setEnabled(!saving_);
}

void PaymentToSaleSheet::clearAssignCustomer() {
    customer_.reset();
    redrawCustomer();
    render();
}

void PaymentToSaleSheet::setHome(HomeContext* home) {
    home_ = home;
    redrawCustomer();
}

// Replaces the whole row instead of updating it. With a customer but no picker the row still
// appears, without a choose action, so the customer can be cleared.
void PaymentToSaleSheet::redrawCustomer() {
    if (customerRow_) {
        customerRow_->hide();
        // The clear action reaches this point from inside the row's own callback, so deleting the
        // row at once would destroy an object still in use. Hiding it first keeps it from showing
        // beside its replacement.
        customerRow_->deleteLater();
        customerRow_ = nullptr;
    }
    const bool picker = home_ && screens().pickCustomer;
    if (!picker && !customer_) return;
    std::function<void()> choose;
    if (picker) choose = [this] { chooseAssignCustomer(); };
    customerRow_ = customerRowCard(customer_, std::move(choose), [this] { clearAssignCustomer(); });
    customerHost_->addWidget(customerRow_);
}

QCoro::Task<> PaymentToSaleSheet::chooseAssignCustomer() {
    if (!home_ || !screens().pickCustomer) co_return;
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<QJsonObject> picked = co_await screens().pickCustomer(*home_, QString());
    // Leaving the picker without a choice keeps the customer chosen before.
    if (!*alive || !picked) co_return;
    customer_ = picked;
    redrawCustomer();
}

QCoro::Task<> PaymentToSaleSheet::assignAsSale() {
    if (!selection_ || saving_) co_return;
    const std::optional<qint64> customer =
        customer_ ? std::optional(intOf(*customer_, QStringLiteral("id"))) : std::nullopt;
    // The body and the cart are taken by value before the request starts, so later changes in the
    // builder do not alter what is sent or counted.
    co_await send(assignSaleBody(*selection_, customer), selection_->cart);
}

QCoro::Task<> PaymentToSaleSheet::assignAsTipOnly() {
    if (saving_) co_return;
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<qint64> who =
        co_await pickTipReceiver(this, staff_, intOf(payment_, QStringLiteral("amount_santim")));
    // No choice means no request. The amount is only shown in the question; the body is built from
    // the person's id alone.
    if (!*alive || !who) co_return;
    co_await send(tipOnlyBody(*who));
}

QCoro::Task<std::optional<qint64>> PaymentToSaleSheet::pickTipReceiver(QWidget* parent,
                                                                       QList<StaffMember> staff,
                                                                       qint64 amountSantim) {
    // The dialog belongs to parent and may be destroyed with it during the wait; the QPointer then
    // turns null and the answer is none.
    QPointer<TipReceiverDialog> dialog = new TipReceiverDialog(staff, amountSantim, parent);
    const int answer = co_await openAndWait(dialog);
    if (!dialog) co_return std::nullopt;
    const std::optional<qint64> chosen =
        answer == QDialog::Accepted ? dialog->chosen : std::nullopt;
    dialog->deleteLater();
    co_return chosen;
}

QCoro::Task<> PaymentToSaleSheet::send(QJsonObject body, Cart sold) {
    // Without a path no request is made, so saving_ stays untouched and assignEnded is not
    // emitted.
    const auto path = paymentPath(payment_, QStringLiteral("assign"));
    if (!path) {
        showErrorSnack(this, zamo::tr("This payment cannot be assigned"));
        co_return;
    }
    const std::shared_ptr<bool> alive = alive_;
    // Closed while the server records it, the sale is saved all the same: whoever opened the
    // sheet still hears of it, or it would look unsaved and be recorded twice.
    const std::function<void(const QJsonObject&)> lateReply = lateReply_;
    // Set before the wait, so a second press finds saving_ true and returns.
    saving_ = true;
    render();
    try {
        const QJsonValue reply = co_await api().apiPost(*path, std::move(body));
        // Counted before the alive_ test, because the server has the sale whether or not the sheet
        // still exists. A tip passes an empty cart and counts nothing.
        if (!sold.isEmpty()) bumpItemUsage(sold);
        if (!*alive) {
            if (lateReply) lateReply(reply.toObject());
            co_return;
        }
        // Set before accept(), as the opener reads it once the sheet closes. A reply that is not a
        // JSON object becomes an empty one, but reply_ is still set and still means the assignment
        // was made.
        reply_ = reply.toObject();
        saving_ = false;
        Q_EMIT assignEnded();
        accept();
        co_return;
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        showErrorSnack(this, e);
    }
    // Selection and customer are kept after a failure, so render offers the save action again and
    // the same sale can be resent.
    saving_ = false;
    render();
    Q_EMIT assignEnded();
}

}  // namespace zamo
