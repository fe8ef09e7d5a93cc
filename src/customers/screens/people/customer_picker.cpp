/*
 * Lets a person search for a customer and choose one, or add the typed one through a small dialog.
 * Typing restarts a timer, the timer runs a search, and the reply fills the list. A row press and
 * a customer created from the add row both end in choose(), which keeps the record and closes the
 * picker, after which pickCustomerOver hands it to the caller. Coroutines that touch widgets after
 * a wait hold QPointers to them, since the widgets may be destroyed meanwhile. Of overlapping
 * searches, only the latest may fill the list.
 */
#include "customers/screens/people/customer_picker.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/idempotent_post.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "customers/people/customer_rules.h"
#include "customers/screens/people/customer_rows.h"

namespace zamo {

// With a name alone the cursor starts in the phone field; with only a phone, or with both given,
// it starts in the name.
NewCustomerDialog::NewCustomerDialog(const QString& name, const QString& phone, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("newCustomerDialog"));
    QVBoxLayout* column =
        dialogColumn(this, QStringLiteral("newCustomerTitle"), zamo::tr("New customer"));
    name_ =
        formField(QStringLiteral("newCustomerName"), zamo::tr("Name"), QStringLiteral("person"));
    name_->setText(name);
    phone_ =
        formField(QStringLiteral("newCustomerPhone"), zamo::tr("Phone"), QStringLiteral("phone"));
    phone_->setText(phone);
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    note_ = formField(QStringLiteral("newCustomerNote"), zamo::tr("Note (optional)"), QString());
    note_->setPlaceholderText(zamo::tr("e.g. likes a low fade"));
    column->addWidget(name_);
    column->addWidget(phone_);
    column->addWidget(note_);
    const DialogAnswers answers =
        dialogAnswers(this, column, QStringLiteral("newCustomer"), zamo::tr("Save"));
    connect(answers.confirm, &QPushButton::clicked, this, &QDialog::accept);
    // The field the person has to fill first: the name unless it came from the search.
    (name.isEmpty() || !phone.isEmpty() ? name_ : phone_)->setFocus();
}

QJsonObject NewCustomerDialog::body() const {
    return newCustomerBody(name_->text(), phone_->text(), note_->text());
}

// The strings are taken by value because the coroutine can outlive the caller's statement;
// references could dangle after the first wait.
QCoro::Task<std::optional<QJsonObject>> createCustomer(QWidget* context, QString name,
                                                       QString phone) {
    QPointer<QWidget> guard(context);
    QPointer<NewCustomerDialog> dialog = new NewCustomerDialog(name, phone, context);
    // One key for this opening: a lost reply and a second Save make one customer.
    const QByteArray key = newIdempotencyKey();
    const int answer = co_await openAndWait(dialog);
    // The dialog is a child of context, so it goes when context does; there is then no form to
    // read.
    if (!dialog) co_return std::nullopt;
    const QJsonObject body = dialog->body();
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return std::nullopt;
    try {
        const QJsonValue reply = co_await postWithKey(QStringLiteral("/customers"), body, key);
        co_return reply.toObject();
    } catch (const ApiError& e) {
        if (guard) showErrorSnack(guard, e);
    }
    co_return std::nullopt;
}

CustomerPickerPage::CustomerPickerPage(QString title, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("customerPicker"));
    const QString heading = title.isEmpty() ? zamo::tr("Customer") : title;
    setWindowTitle(heading);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 8, 4);
    header->addWidget(
        themeLabel(QStringLiteral("customerPickerTitle"), heading, textColor, 18, 700), 1);
    auto* close = new IconButton(QStringLiteral("close"), zamo::tr("Close"));
    close->setObjectName(QStringLiteral("customerPickerClose"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    search_ = formField(QStringLiteral("customerSearch"), zamo::tr("Name or phone"),
                        QStringLiteral("search"));
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 4, 16, 8);
    searchRow->addWidget(search_);
    column->addLayout(searchRow);

    add_ = styledButton(QStringLiteral("customerAdd"), QString(), "text");
    setAccentIcon(add_, QStringLiteral("person_add"), 22);
    auto* addRow = new QHBoxLayout;
    addRow->setContentsMargins(12, 0, 16, 4);
    addRow->addWidget(add_, 0, Qt::AlignLeft);
    column->addLayout(addRow);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("customerPickerDivider"));
    column->addWidget(divider);

    spinner_ = new BusySpinner(36);
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    CustomerRowsModel::Look look;
    look.subtitle = pickerRowSubtitle;
    list_ = new CustomerRowsView(QStringLiteral("customerResults"), zamo::tr("Customers"), look);
    column->addWidget(list_, 1);

    // Each keystroke restarts the 300 ms wait: letters typed at 0, 100 and 200 ms lead to one
    // search at 500 ms.
    debounce_.setSingleShot(true);
    debounce_.setInterval(300);
    connect(&debounce_, &QTimer::timeout, this, [this] { searchCustomers(); });
    connect(search_, &QLineEdit::textChanged, this, [this] {
        debounce_.start();
        render();
    });
    connect(add_, &QPushButton::clicked, this, [this] { newCustomerPrefill(); });
    connect(list_, &CustomerRowsView::customerOpened, this, &CustomerPickerPage::choose);

    // At most 640 wide and 92% of the window's height: over a 1200 by 1000 window the picker
    // becomes 640 by 920. Without a parent the size is left to Qt.
    if (parent) {
        const QWidget* window = parent->window();
        resize(std::min(640, window->width()), int(window->height() * 0.92));
    }
    render();
    search_->setFocus();
    searchCustomers();
}

CustomerPickerPage::~CustomerPickerPage() = default;

const QList<QJsonObject>& CustomerPickerPage::results() const {
    return list_->rows().customers();
}

// QDialog's accept() and reject() both end here, so one override covers a choice and a cancel. A
// request already sent is not stopped; its reply is still handled while the page exists.
void CustomerPickerPage::done(int result) {
    // Closed: a search still waiting to start is not sent.
    debounce_.stop();
    QDialog::done(result);
}

// loading_ starts true and is only ever cleared, so the spinner stands in for the first answer;
// during later searches the previous rows stay visible.
void CustomerPickerPage::render() {
    add_->setText(addCustomerRowText(search_->text()));
    add_->setAccessibleName(add_->text());
    spinner_->setVisible(loading_);
    list_->setVisible(!loading_);
}

QCoro::Task<> CustomerPickerPage::searchCustomers() {
    QPointer self(this);
    // A direct call also takes the place of a search still waiting on the timer, so the same text
    // is not asked for twice.
    debounce_.stop();
    // If search 4 is answered after search 5 has started, 4 no longer equals searchSerial_ and its
    // rows are dropped.
    const int serial = ++searchSerial_;
    const QString path = customerSearchPath(search_->text());
    try {
        const QJsonValue reply = co_await api().apiGet(path);
        if (!self) co_return;
        // A slower answer to an older search never replaces a newer one.
        if (serial == searchSerial_) {
            QList<QJsonObject> found = objectsOf(reply);
            if (found.size() > kPickerResults) found.resize(kPickerResults);
            list_->rows().setCustomers(std::move(found));
        }
    } catch (const ApiError& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // Reached after a refusal too, so a failed first search ends the spinner; the rows already in
    // the list are kept.
    loading_ = false;
    render();
    Q_EMIT searchEnded();
}

QCoro::Task<> CustomerPickerPage::newCustomerPrefill() {
    QPointer self(this);
    const CustomerPrefill prefill = customerPrefillFor(search_->text());
    const std::optional<QJsonObject> created =
        co_await createCustomer(this, prefill.name, prefill.phone);
    if (!self || !created) co_return;
    choose(*created);
}

// chosen_ must be set before accept(), because closing lets pickCustomerOver go on and read it.
// The assignment copies the record, which may belong to a list row.
void CustomerPickerPage::choose(const QJsonObject& customer) {
    chosen_ = customer;
    accept();
}

QCoro::Task<std::optional<QJsonObject>> pickCustomerOver(QWidget* parent, QString title) {
    QPointer<CustomerPickerPage> page = new CustomerPickerPage(std::move(title), parent);
    // The dialog's result is not needed: chosen_ is filled only by choose(), so an empty one
    // already means no choice.
    co_await openAndWait(page);
    if (!page) co_return std::nullopt;
    // chosen() returns a reference into the page, hence the copy before the page is handed to
    // deleteLater().
    const std::optional<QJsonObject> chosen = page->chosen();
    page->deleteLater();
    co_return chosen;
}

QCoro::Task<std::optional<QJsonObject>> pickCustomer(HomeContext& home, QString title) {
    QWidget* parent = home.widget();
    const std::optional<QJsonObject> chosen = co_await pickCustomerOver(parent, std::move(title));
    co_return chosen;
}

}  // namespace zamo
