/*
 * Shows one customer's record and starts the actions on it: edit, delete, book, sell and open the
 * credit ledger. loadCustomer() fetches the record, showCustomer() stores it in reply_, and
 * render() builds the whole content anew from that. Until the first reply arrives reply_ is empty,
 * render() shows a spinner and the actions return at once. After an edit, a booking or a visit to
 * the ledger the record is loaded again rather than patched locally. openCustomerDetail() puts the
 * page on the navigator and takes it off after a delete.
 */
#include "customers/screens/customer/customer_detail_page.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/api/record_path.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/shell/home/section_page.h"
#include "core/shell/home/shop_data.h"
#include "core/shell/navigator.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/flow_row.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/initials_avatar.h"
#include "core/ui/message_bar.h"
#include "core/ui/phone_launchers.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/section_header.h"
#include "core/ui/tag_chip.h"
#include "core/ui/theme_label.h"
#include "customers/credit/credit_texts.h"
#include "customers/people/customer_rules.h"
#include "customers/screens/bookings/booking_form_sheet.h"
#include "customers/screens/credit/credit_ledger_page.h"

namespace zamo {
namespace {

QString currencyWord() {
    return isAmharic() ? QStringLiteral("ብር") : QStringLiteral("ETB");
}

// The part names derive from the cell's: "customerVisits" gives "customerVisitsValue" and
// "customerVisitsLabel". The cell's accessible name joins caption and figure, as in "Visits 12".
QWidget* customerStatCell(const QString& name, const QString& label, const QString& value) {
    auto* cell = new QWidget;
    cell->setObjectName(name);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* figure = themeLabel(name + QStringLiteral("Value"), value, textColor, 18, 800);
    figure->setAlignment(Qt::AlignCenter);
    auto* caption = themeLabel(name + QStringLiteral("Label"), label, mutedTextColor, 12, 500);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(figure);
    column->addWidget(caption);
    cell->setAccessibleName(label + u' ' + value);
    return cell;
}

// A list row of a section: a leading icon, a title, a subtitle and an optional figure.
QWidget* listRow(const QString& name, const QString& iconName, const QColor& colour,
                 const QString& title, const QString& subtitle, const QString& trailing = {}) {
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(12);
    // With an empty icon name the colour is never used, which is why the visit rows can pass an
    // invalid QColor.
    if (!iconName.isEmpty()) line->addWidget(new IconView(iconName, colour, 22), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(themeLabel(name + QStringLiteral("Title"), title, textColor, 15, 600));
    if (!subtitle.isEmpty())
        texts->addWidget(
            themeLabel(name + QStringLiteral("Subtitle"), subtitle, mutedTextColor, 13, 500));
    line->addLayout(texts, 1);
    if (!trailing.isEmpty())
        line->addWidget(themeLabel(name + QStringLiteral("Amount"), trailing, textColor, 15, 600));
    return row;
}

// A past visit's title: what was taken, listed.
QString visitTitle(const QJsonObject& visit) {
    QStringList items;
    for (const QJsonValue& item : listOf(visit, QStringLiteral("items"))) items << item.toString();
    return joinList(items);
}

}  // namespace

// home may be null; render() then leaves out the sale and booking buttons. The edit button is not
// placed in this page's own layout, as openCustomerDetail() adds it to the section bar. It must
// exist before loadCustomer() runs, because showCustomer() enables it.
CustomerDetailPage::CustomerDetailPage(HomeContext* home, qint64 customerId, bool withSale,
                                       QWidget* parent)
    : QWidget(parent), home_(home), id_(customerId), withSale_(withSale) {
    setObjectName(QStringLiteral("customerDetailPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    column_ = scrollingColumn(body, 760, QMargins(16, 8, 16, 32));
    outer->addWidget(body, 1);
    auto* edit = new IconButton(QStringLiteral("edit"), zamo::tr("Edit"));
    edit->setObjectName(QStringLiteral("customerEdit"));
    edit->setAccessibleName(zamo::tr("Edit"));
    // There is nothing to edit until the record has arrived; showCustomer() enables the button.
    edit->setEnabled(false);
    connect(edit, &QAbstractButton::clicked, this, [this] { saveCustomer(); });
    edit_ = edit;
    render();
    loadCustomer();
}

// Serves the first load and each reload. A failed reload leaves reply_ and the drawn content as
// they were and only shows the error. The page may be closed during the request, hence the self
// check after each resume.
QCoro::Task<> CustomerDetailPage::loadCustomer() {
    QPointer self(this);
    const std::optional<QString> path = recordPath(QStringLiteral("/customers"), QJsonValue(id_));
    // Without a valid path for this id no request is made.
    if (!path) co_return;
    try {
        const QJsonValue reply = co_await api().apiGet(*path);
        if (!self) co_return;
        showCustomer(reply.toObject());
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
        Q_EMIT loaded();
    }
}

// reply_ is set before render(), which reads it, and loaded() comes last, so a listener finds the
// new content in place.
void CustomerDetailPage::showCustomer(const QJsonObject& reply) {
    reply_ = reply;
    edit_->setEnabled(true);
    render();
    Q_EMIT loaded();
}

// Needs reply_ to be set, since it is dereferenced unchecked; render() calls this only after its
// own test. c refers into reply_, so the button handlers below must copy what they need.
QWidget* CustomerDetailPage::buildProfile() {
    const QJsonObject& c = *reply_;
    const QString name = textOf(c, QStringLiteral("name"));
    const QString phone = c.value(QStringLiteral("phone")).toString();
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* avatar = new InitialsAvatar(name, 34);
    avatar->setAccessibleName(QString());
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    auto* title = themeLabel(QStringLiteral("customerName"), name, textColor, 20, 800);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    if (!phone.isEmpty()) {
        auto* line = themeLabel(QStringLiteral("customerPhone"), phone, mutedTextColor, 14, 500);
        line->setAlignment(Qt::AlignCenter);
        column->addWidget(line);
    }
    const qint64 noShows = intOf(c, QStringLiteral("no_shows"));
    const bool blocked = flagOf(c, QStringLiteral("blocked"));
    // One chip serves both cases and the block wins: a blocked customer with 3 missed bookings
    // reads "Cannot book online", an unblocked one "Did not come 3 times". With neither there is
    // no chip.
    if (noShows > 0 || blocked) {
        column->addSpacing(6);
        auto* chip = new TagChip(blocked ? zamo::tr("Cannot book online")
                                         : zamo::tr("Did not come {n} times", {{"n", noShows}}),
                                 dangerColor(), icon(QStringLiteral("event"), dangerColor(), 14));
        chip->setObjectName(QStringLiteral("customerBookingChip"));
        column->addWidget(chip, 0, Qt::AlignHCenter);
    }
    if (const QString note = c.value(QStringLiteral("note")).toString(); !note.isEmpty()) {
        column->addSpacing(6);
        // A drawn note icon in front: not every desktop has a face for the memo emoji.
        auto* noteRow = new QHBoxLayout;
        noteRow->setSpacing(6);
        noteRow->addStretch();
        noteRow->addWidget(new IconView(QStringLiteral("notes"), mutedTextColor(), 16));
        noteRow->addWidget(themeLabel(QStringLiteral("customerNote"), note, textColor, 14, 500));
        noteRow->addStretch();
        column->addLayout(noteRow);
    }
    column->addSpacing(14);
    auto* stats = new QHBoxLayout;
    stats->addWidget(customerStatCell(QStringLiteral("customerVisits"), zamo::tr("Visits"),
                                      QString::number(intOf(c, QStringLiteral("visits")))),
                     1);
    // The cell is shown only when the reply holds a number, so an absent or null sum is not
    // presented as zero; a real 0 still gets its cell.
    if (c.value(QStringLiteral("spent_santim")).isDouble())
        stats->addWidget(customerStatCell(QStringLiteral("customerSpent"), zamo::tr("Spent"),
                                          formatSantim(intOf(c, QStringLiteral("spent_santim")))),
                         1);
    // A number such as 14 reads "14 days"; a missing or null value gives a dash, not "0 days".
    const QJsonValue every = c.value(QStringLiteral("every_days"));
    stats->addWidget(
        customerStatCell(QStringLiteral("customerEvery"), zamo::tr("Comes every"),
                         every.isDouble()
                             ? zamo::tr("{n} days", {{"n", intOf(c, QStringLiteral("every_days"))}})
                             : QStringLiteral("—")),
        1);
    column->addLayout(stats);
    if (!phone.isEmpty()) {
        column->addSpacing(14);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        auto* call = styledButton(QStringLiteral("customerCall"), zamo::tr("Call"), "secondary");
        call->setIcon(icon(QStringLiteral("call"), accentColor(), 20));
        // The number is captured by value, because the click comes long after this method's locals
        // are gone.
        connect(call, &QPushButton::clicked, this, [phone] { callPhone(phone); });
        auto* sms = styledButton(QStringLiteral("customerSms"), zamo::tr("SMS"), "secondary");
        sms->setIcon(icon(QStringLiteral("sms"), accentColor(), 20));
        const QString name = textOf(c, QStringLiteral("name"));
        // Number and name are fixed when the card is built, while the shop's name is looked up at
        // the press.
        connect(sms, &QPushButton::clicked, this,
                [phone, name] { openSmsApp(phone, missYouText(name, currentShopName())); });
        buttons->addWidget(call, 1);
        buttons->addWidget(sms, 1);
        column->addLayout(buttons);
    }
    auto* card = new AppCard(inside);
    card->setObjectName(QStringLiteral("customerProfile"));
    return card;
}

// Builds a complete new content widget and lets replaceColumnContent() put it in place of the
// current one. It runs once from the constructor, before any data, and again after each successful
// load, so no widget made here should be kept in a member across loads.
void CustomerDetailPage::render() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (!reply_) {
        column->addSpacing(40);
        column->addWidget(new BusySpinner(36), 0, Qt::AlignHCenter);
        column->addStretch();
        replaceColumnContent(column_, content_, content);
        return;
    }
    const QJsonObject& c = *reply_;
    column->addWidget(buildProfile());

    // Both buttons need the home context for their work. The credit card below is shown
    // regardless, and its handler passes home_ on even when it is null.
    if (home_) {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(10);
        if (withSale_) {
            auto* sale =
                styledButton(QStringLiteral("customerNewSale"), zamo::tr("New sale"), "primary");
            sale->setIcon(icon(QStringLiteral("add_circle"), Qt::white, 20));
            connect(sale, &QPushButton::clicked, this, [this] { saleForCustomer(); });
            actions->addWidget(sale, 1);
        }
        auto* book = styledButton(QStringLiteral("customerBook"), zamo::tr("Book"), "secondary");
        book->setIcon(icon(QStringLiteral("calendar_month"), accentColor(), 20));
        connect(book, &QPushButton::clicked, this, [this] { bookForCustomer(); });
        actions->addWidget(book, 1);
        column->addLayout(actions);
    }

    column->addWidget(new SectionHeader(zamo::tr("ብድር (credit)")));
    auto* creditInside = new QWidget;
    auto* creditLine = new QHBoxLayout(creditInside);
    creditLine->setContentsMargins(0, 0, 0, 0);
    creditLine->setSpacing(12);
    creditLine->addWidget(new IconView(QStringLiteral("book"), creditColor(), 22));
    const QString creditText = customerCreditText(intOf(c, QStringLiteral("balance_santim")));
    creditLine->addWidget(
        themeLabel(QStringLiteral("customerCreditText"), creditText, textColor, 15, 700), 1);
    creditLine->addWidget(new IconView(QStringLiteral("chevron_right"), mutedTextColor(), 20));
    auto* credit = new AppCard(creditInside);
    credit->setObjectName(QStringLiteral("customerCredit"));
    credit->setAccessibleName(creditText);
    // The zero timer opens the ledger from the event loop, after the card's tap handler has
    // returned. With this as its context, the call is dropped if the page is destroyed first.
    credit->setOnTap([this] { QTimer::singleShot(0, this, [this] { openCustomerCredit(); }); });
    column->addWidget(credit);

    const QJsonArray bookings = listOf(c, QStringLiteral("bookings"));
    // Without bookings the whole section is left out, header included, whereas "Visits" keeps its
    // header and says that there are none.
    if (!bookings.isEmpty()) {
        column->addWidget(new SectionHeader(zamo::tr("Coming bookings")));
        // The index keeps the object names distinct: customerBooking0, customerBooking1 and so on,
        // in the order of the reply.
        int i = 0;
        for (const QJsonValue& v : bookings) {
            const QJsonObject b = v.toObject();
            // Joining a list avoids a stray separator: an employee Sara with the services Cut and
            // Wash gives "Sara · Cut · Wash", and without an employee it is "Cut · Wash".
            QStringList parts;
            if (const QString who = b.value(QStringLiteral("employee_name")).toString();
                !who.isEmpty())
                parts << who;
            for (const QJsonValue& s : listOf(b, QStringLiteral("services")))
                parts << textOf(s.toObject(), QStringLiteral("name"));
            column->addWidget(listRow(QStringLiteral("customerBooking%1").arg(i++),
                                      QStringLiteral("event"), bookingColor(),
                                      creditMomentText(textOf(b, QStringLiteral("start"))),
                                      parts.join(QStringLiteral(" · "))));
        }
    }

    const QJsonArray favourites = listOf(c, QStringLiteral("favourite_items"));
    const QJsonObject staff = mapOf(c, QStringLiteral("favourite_staff"));
    // Either a favourite item or a favourite employee is enough for the section, and each part
    // adds chips only when present.
    if (!favourites.isEmpty() || !staff.isEmpty()) {
        column->addWidget(new SectionHeader(zamo::tr("Usually")));
        auto* chips = new QWidget;
        auto* flow = new FlowRow(chips, 8);
        for (const QJsonValue& v : favourites)
            flow->addWidget(new TagChip(v.toString(), accentColor(),
                                        icon(QStringLiteral("star"), accentColor(), 14)));
        if (!staff.isEmpty())
            flow->addWidget(new TagChip(
                zamo::tr("with {name}", {{"name", textOf(staff, QStringLiteral("name"))}}),
                bookingColor(), icon(QStringLiteral("person"), bookingColor(), 14)));
        column->addWidget(chips);
    }

    column->addWidget(new SectionHeader(zamo::tr("Visits")));
    const QJsonArray history = listOf(c, QStringLiteral("history"));
    if (history.isEmpty())
        column->addWidget(themeLabel(QStringLiteral("customerNoVisits"), zamo::tr("No visits yet"),
                                     mutedTextColor, 14, 500));
    int i = 0;
    for (const QJsonValue& v : history) {
        const QJsonObject visit = v.toObject();
        QString subtitle = creditMomentText(textOf(visit, QStringLiteral("at")));
        if (const QString who = visit.value(QStringLiteral("employee")).toString(); !who.isEmpty())
            subtitle += QStringLiteral(" · ") + who;
        // A visit whose paid sum is not a number gets an empty text, and listRow() then adds no
        // amount label; a paid sum of 0 is still printed.
        const QJsonValue paid = visit.value(QStringLiteral("paid_santim"));
        const QString title = visitTitle(visit);
        column->addWidget(listRow(
            QStringLiteral("customerVisit%1").arg(i++), QString(), QColor(), title, subtitle,
            paid.isDouble()
                ? formatAmount(intOf(visit, QStringLiteral("paid_santim"))) + u' ' + currencyWord()
                : QString()));
    }
    column->addStretch();
    replaceColumnContent(column_, content_, content);
}

// Waits until the ledger is done, then reloads, because entries made there can change the balance
// shown on the credit card.
QCoro::Task<> CustomerDetailPage::openCustomerCredit() {
    QPointer self(this);
    if (!reply_) co_return;
    co_await openCreditLedgerPage(this, home_, id_, textOf(*reply_, QStringLiteral("name")));
    if (!self) co_return;
    co_await loadCustomer();
}

// Hands the loaded record to the booking form as its customer. The reload afterwards runs whether
// or not a booking was made, and brings a new one into "Coming bookings".
QCoro::Task<> CustomerDetailPage::bookForCustomer() {
    QPointer self(this);
    if (!reply_ || !home_) co_return;
    BookingFormArgs args;
    args.customer = *reply_;
    co_await openBookingForm(*home_, args);
    if (!self) co_return;
    co_await loadCustomer();
}

void CustomerDetailPage::saleForCustomer() {
    if (!reply_ || !home_ || !withSale_) return;
    // Customer and home are copied to locals first, because popping below may destroy this page
    // along with reply_ and home_. After the pop no member may be used.
    const QJsonObject customer = *reply_;
    HomeContext* home = home_;
    // Index 1 is the page just above the bottom one, so it exists only at a depth of 2 or more;
    // otherwise the sale starts without a pop.
    if (Navigator* nav = Navigator::of(this); nav && nav->depth() > 1) nav->popPage(nav->pageAt(1));
    home->startSaleWith(customer);
}

// Opens the edit dialog, waits for its answer and then patches the record, deletes it or does
// nothing. The owner flag is read once and decides both which fields the dialog has and how the
// body is built, so the two agree.
QCoro::Task<> CustomerDetailPage::saveCustomer() {
    QPointer self(this);
    if (!reply_) co_return;
    const bool owner = api().signIn().role == u"owner";
    CustomerEdit edit = customerEditFields(*reply_);
    // Save is 10 and Delete 11, clear of QDialog's own Rejected (0) and Accepted (1). Cancel and
    // Escape end with 0, match neither branch below and send nothing.
    enum Answer { Save = 10, Delete };
    // The dialog is a child of this page and can be destroyed while it is awaited; the QPointer
    // then turns null.
    QPointer<QDialog> dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("editCustomerDialog"));
    dialog->resize(420, owner ? 640 : 420);
    QVBoxLayout* column =
        dialogColumn(dialog, QStringLiteral("editCustomerTitle"), zamo::tr("Edit customer"));
    // Adds a caption with a line edit under it and returns the edit, so its text can be read after
    // the dialog closes. It captures locals by reference and is used only while the dialog is
    // being built.
    const auto field = [&](const QString& name, const QString& label, const QString& text) {
        auto* line = new QLineEdit(text);
        line->setObjectName(name);
        line->setPlaceholderText(label);
        line->setAccessibleName(label);
        column->addWidget(
            themeLabel(name + QStringLiteral("Label"), label, mutedTextColor, 13, 500));
        column->addWidget(line);
        return line;
    };
    QLineEdit* name = field(QStringLiteral("editCustomerName"), zamo::tr("Name"), edit.name);
    QLineEdit* phone = field(QStringLiteral("editCustomerPhone"), zamo::tr("Phone"), edit.phone);
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    QLineEdit* note = field(QStringLiteral("editCustomerNote"), zamo::tr("Note"), edit.note);
    // Both stay null for anyone but the owner, so every later use has to test them first.
    QLineEdit* limit = nullptr;
    QCheckBox* blocked = nullptr;
    if (owner) {
        limit =
            field(QStringLiteral("editCustomerLimit"), zamo::tr("Credit limit (birr)"), edit.limit);
        limit->setInputMethodHints(Qt::ImhDigitsOnly);
        column->addWidget(themeLabel(QStringLiteral("editCustomerLimitHint"),
                                     zamo::tr("Empty = no limit"), mutedTextColor, 12, 500));
        blocked = new QCheckBox(zamo::tr("Block online booking"));
        blocked->setObjectName(QStringLiteral("editCustomerBlocked"));
        blocked->setAccessibleName(zamo::tr("Block online booking"));
        blocked->setChecked(edit.blocked);
        column->addWidget(blocked);
        column->addWidget(themeLabel(QStringLiteral("editCustomerBlockedHint"),
                                     zamo::tr("For people who book and do not come"),
                                     mutedTextColor, 12, 500));
    }
    auto* row = new QHBoxLayout;
    if (owner) {
        auto* remove =
            styledButton(QStringLiteral("editCustomerDelete"), zamo::tr("Delete"), "text");
        remove->setIcon(icon(QStringLiteral("delete"), dangerColor(), 18));
        connect(remove, &QPushButton::clicked, dialog, [dialog] { dialog->done(Delete); });
        row->addWidget(remove);
    }
    row->addStretch();
    auto* cancel = styledButton(QStringLiteral("editCustomerCancel"), zamo::tr("Cancel"), "text");
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* save = styledButton(QStringLiteral("editCustomerSave"), zamo::tr("Save"), "primary");
    // As the default button, Save is also what Enter in one of the line edits presses.
    save->setDefault(true);
    connect(save, &QPushButton::clicked, dialog, [dialog] { dialog->done(Save); });
    row->addWidget(cancel);
    row->addWidget(save);
    column->addLayout(row);

    const int answer = co_await openAndWait(dialog);
    if (!self) co_return;
    // The line edits belong to the dialog, so they are read only while it exists and before it is
    // released. This happens after a cancel too, but then edit goes unused.
    if (dialog) {
        edit.name = name->text();
        edit.phone = phone->text();
        edit.note = note->text();
        if (limit) edit.limit = limit->text();
        if (blocked) edit.blocked = blocked->isChecked();
        dialog->deleteLater();
    }
    const QString path = QStringLiteral("/customers/%1").arg(id_);
    if (answer == Save) {
        // Built from the copied values in edit, as the dialog is already on its way out. The owner
        // flag goes along because the limit and the block were offered to the owner alone.
        const QJsonObject body = customerEditBody(edit, owner);
        try {
            co_await api().apiPatch(path, body);
            if (!self) co_return;
        } catch (const std::exception& e) {
            if (self) showErrorSnack(this, e);
            co_return;
        }
        // Shows the record as the server now has it, not as it was typed. loadCustomer() handles
        // its own errors, so it stands outside the try block.
        co_await loadCustomer();
    } else if (answer == Delete) {
        try {
            co_await api().apiDelete(path);
            if (!self) co_return;
        } catch (const std::exception& e) {
            if (self) showErrorSnack(this, e);
            co_return;
        }
        // The page does not close itself; the connection made in openCustomerDetail() takes it off
        // the navigator. A failed delete returns above, so the page then stays open.
        Q_EMIT deleted();
    }
}

// Opens the page and finishes when the navigator's wait for it ends, so a caller can await it and
// refresh afterwards. The name only serves as the title; when it is empty the title reads
// "Customer".
QCoro::Task<> openCustomerDetail(QWidget* context, HomeContext* home, qint64 customerId,
                                 bool withSale, QString name) {
    Navigator* nav = Navigator::of(context);
    // Without a navigator around context, or with an id of 0 or below, nothing is created and the
    // call simply ends.
    if (!nav || customerId < 1) co_return;
    auto* detail = new CustomerDetailPage(home, customerId, withSale);
    auto* page = new SectionPage(name.isEmpty() ? zamo::tr("Customer") : name, detail);
    page->addBarAction(detail->editAction());
    QPointer<SectionPage> guard(page);
    // deleted() is emitted from inside saveCustomer(), so the queued connection lets that
    // coroutine finish before the pop can destroy the page it runs on. With page as the context
    // object, the call is dropped if the page goes first.
    QObject::connect(
        detail, &CustomerDetailPage::deleted, page,
        [guard] {
            if (!guard) return;
            if (Navigator* n = Navigator::of(guard)) n->popPage(guard);
        },
        Qt::QueuedConnection);
    co_await nav->pushAndWait(page);
}

}  // namespace zamo
