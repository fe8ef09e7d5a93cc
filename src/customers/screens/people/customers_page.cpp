/*
 * Lists customers in a chosen view, filtered by a search, and leads on to a customer's page, the
 * new-customer dialog or an SMS. A view change loads at once, typing after a pause; both go
 * through loadCustomers, which fills the rows and calls render() to bring the widgets in line with
 * view_, loading_ and the rows. The customer page is opened by a function set from outside and
 * shared by all instances, so this code does not depend on that page. Once that function has
 * finished, the list is loaded again.
 */
#include "customers/screens/people/customers_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/shell/home/shop_data.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/phone_launchers.h"
#include "core/ui/theme_label.h"
#include "customers/people/customer_rules.h"
#include "customers/screens/people/customer_picker.h"
#include "customers/screens/people/customer_rows.h"

namespace zamo {

namespace {

// Made on first use and shared; empty until setCustomerPageOpener fills it through this reference.
CustomerPageOpener& pageOpener() {
    static CustomerPageOpener opener;
    return opener;
}

// A missing, null or empty phone all count as none.
bool hasPhone(const QJsonObject& customer) {
    return customer.value(QStringLiteral("phone")).isString() &&
           !textOf(customer, QStringLiteral("phone")).isEmpty();
}

}  // namespace

void setCustomerPageOpener(CustomerPageOpener opener) {
    pageOpener() = std::move(opener);
}

CustomersPage::CustomersPage(HomeContext& home, StartSale startSale, QWidget* parent)
    : QWidget(parent), home_(home), startSale_(std::move(startSale)) {
    setObjectName(QStringLiteral("customersPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(10);

    search_ = formField(QStringLiteral("customersSearch"), zamo::tr("Name or phone"),
                        QStringLiteral("search"));
    column->addWidget(search_);
    // Segments keep the order of customerViews(), because the chosen index is used to look the
    // view up there again.
    QList<SegmentedControl::Segment> segments;
    for (const CustomerView& v : customerViews())
        segments << SegmentedControl::Segment{QStringLiteral("customersView-") + v.key, v.label,
                                              v.icon};
    views_ = new SegmentedControl(QStringLiteral("customersViews"), segments);
    column->addWidget(views_);
    awayLine_ = themeLabel(
        QStringLiteral("customersAwayLine"),
        zamo::tr(
            "Customers who came at least twice but not in the last 30 days. Send them a friendly SMS."),
        mutedTextColor, 13, 400);
    awayLine_->setWordWrap(true);
    column->addWidget(awayLine_);

    spinner_ = new BusySpinner(36);
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    empty_ = new QWidget;
    empty_->setObjectName(QStringLiteral("customersEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch();
    emptyColumn->addWidget(new IconView(QStringLiteral("people"), mutedTextColor(), 40), 0,
                           Qt::AlignHCenter);
    emptyText_ =
        themeLabel(QStringLiteral("customersEmptyText"), QString(), mutedTextColor, 15, 400);
    emptyText_->setWordWrap(true);
    emptyText_->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(emptyText_);
    emptyColumn->addStretch();
    column->addWidget(empty_, 1);

    // Only the fixed part of the look; render() adds the subtitle and the button, which depend on
    // the view.
    CustomerRowsModel::Look look;
    look.boldName = true;
    look.owedTag = true;
    list_ = new CustomerRowsView(QStringLiteral("customersList"), zamo::tr("Customers"), look);
    column->addWidget(list_, 1);

    newCustomer_ =
        styledButton(QStringLiteral("customersNew"), zamo::tr("New customer"), "primary");
    newCustomer_->setIcon(zamo::icon(QStringLiteral("person_add"), Qt::white, 20));
    // A child but in no layout, so it can float over the list; resizeEvent places it.
    newCustomer_->setParent(this);
    newCustomer_->setMinimumHeight(48);

    debounce_.setSingleShot(true);
    debounce_.setInterval(300);
    connect(&debounce_, &QTimer::timeout, this, [this] { loadCustomers(); });
    connect(search_, &QLineEdit::textChanged, this, [this] { debounce_.start(); });
    connect(views_, &SegmentedControl::chosenChanged, this,
            [this](int index) { setView(customerViews().value(index).key); });
    connect(list_, &CustomerRowsView::customerOpened, this,
            [this](const QJsonObject& c) { openCustomerPage(c); });
    connect(list_, &CustomerRowsView::smsRequested, this, &CustomersPage::sendMissYouSms);
    connect(newCustomer_, &QPushButton::clicked, this, [this] { newCustomerFromList(); });

    render();
    loadCustomers();
}

const QList<QJsonObject>& CustomersPage::customers() const {
    return list_->rows().customers();
}

QString CustomersPage::emptyText() const {
    return emptyText_->text();
}

// Keeps the button 20 from the right and bottom edges: 160 by 48 on a 400 by 700 page puts it at
// 220,632. The size is settled first because the position depends on it, and raise() keeps it
// above the list.
void CustomersPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    newCustomer_->adjustSize();
    newCustomer_->move(width() - newCustomer_->width() - 20,
                       height() - newCustomer_->height() - 20);
    newCustomer_->raise();
}

void CustomersPage::setView(const QString& view) {
    // An unchanged view stops here, so a signal sent back by setChosen during render() could not
    // start another load.
    if (view.isEmpty() || view == view_) return;
    view_ = view;
    render();
    loadCustomers();
}

void CustomersPage::render() {
    int index = 0;
    const QList<CustomerView> views = customerViews();
    for (int i = 0; i < views.size(); ++i)
        if (views[i].key == view_) index = i;
    views_->setChosen(index);
    awayLine_->setVisible(view_ == u"away");
    const bool away = view_ == u"away";
    // A copy of the present look, so boldName and owedTag from the constructor are kept.
    CustomerRowsModel::Look look = list_->rows().look();
    // The subtitle function captures this copy rather than the page, so it keeps to the view it
    // was made for.
    const QString view = view_;
    look.subtitle = [view](const QJsonObject& c) { return customerRowSubtitle(c, view); };
    // Only the away view has SMS buttons, and there only customers with a phone; an empty function
    // means none.
    look.smsButton = away ? std::function<bool(const QJsonObject&)>(hasPhone)
                          : std::function<bool(const QJsonObject&)>();
    list_->rows().setLook(look);
    const bool none = customers().isEmpty();
    // Exactly one of spinner, empty notice and list shows: the spinner while loading, then the
    // notice without rows or the list with them.
    spinner_->setVisible(loading_);
    emptyText_->setText(customersEmptyText(view_, search_->text()));
    empty_->setVisible(!loading_ && none);
    list_->setVisible(!loading_ && !none);
}

QCoro::Task<> CustomersPage::loadCustomers() {
    QPointer self(this);
    debounce_.stop();
    // Switching view twice quickly may give loads 7 and 8; if 7 answers last, its rows are
    // dropped.
    const int serial = ++loadSerial_;
    const QString path = customersListPath(view_, search_->text());
    try {
        const QJsonValue reply = co_await api().apiGet(path);
        if (!self) co_return;
        // An older view's or search's slower answer never replaces a newer one.
        if (serial == loadSerial_) list_->rows().setCustomers(objectsOf(reply));
    } catch (const ApiError& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    loading_ = false;
    render();
    Q_EMIT loadEnded();
}

// The record is taken by value, since the list row it came from may be replaced during the wait.
QCoro::Task<> CustomersPage::openCustomerPage(QJsonObject customer) {
    // Copied so that a later setCustomerPageOpener cannot replace the function while it runs.
    const CustomerPageOpener opener = pageOpener();
    if (!opener) co_return;
    QPointer self(this);
    co_await opener(home_, intOf(customer, QStringLiteral("id")), startSale_);
    if (!self) co_return;
    co_await loadCustomers();
}

QCoro::Task<> CustomersPage::newCustomerFromList() {
    QPointer self(this);
    const std::optional<QJsonObject> created = co_await createCustomer(this);
    if (!self || !created) co_return;
    // openCustomerPage reloads the list itself, so the load is needed here only without an opener.
    if (pageOpener())
        co_await openCustomerPage(*created);
    else
        co_await loadCustomers();
}

void CustomersPage::sendMissYouSms(const QJsonObject& customer) {
    if (!hasPhone(customer)) return;
    openSmsApp(textOf(customer, QStringLiteral("phone")),
               missYouText(textOf(customer, QStringLiteral("name")), currentShopName()));
}

}  // namespace zamo
