/*
 * Runs the form that makes a booking or changes one. The choices live in state_: handlers write
 * there and call render(), which sets the widgets from it. The constructor builds the widgets and
 * starts loading staff and services, whose arrival rebuilds the chips. Saving turns the state into
 * a request, and a 409 answer leads to a question and, if confirmed, a second send with force. The
 * sheet can be destroyed while a coroutine waits, so the coroutines hold a QPointer and test it
 * before touching members again.
 */
#include "customers/screens/bookings/booking_form_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/idempotent_post.h"
#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/day_picker.h"
#include "core/ui/flow_row.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/initials_avatar.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "customers/bookings/booking_form_data.h"
#include "customers/screens/people/customer_picker.h"

namespace zamo {

namespace {

QLabel* caption(const QString& name, const QString& text) {
    return themeLabel(name, text, mutedTextColor, 13, 600);
}

// Empties the host but keeps its layout, because deleting a widget also takes it out of the
// layout. Only direct children are listed: grandchildren die with their parents, and a recursive
// list would go on to delete them twice.
void clearChildren(QWidget* host) {
    for (QWidget* child : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
}

}  // namespace

QCoro::Task<bool> bookingClashDialog(QWidget* parent, QString message) {
    const bool again = co_await confirmDialog(parent, zamo::tr("Time already taken"), message,
                                              zamo::tr("Book anyway"), zamo::tr("Change"));
    co_return again;
}

BookingFormSheet::BookingFormSheet(HomeContext& home, const BookingFormArgs& args,
                                   const QDateTime& now, QWidget* parent)
    : QDialog(parent),
      home_(home),
      state_(BookingFormState::opened(args.customer, args.booking, args.day, now)),
      now_(now) {
    setObjectName(QStringLiteral("bookingForm"));
    const bool change = state_.booking.has_value();
    setWindowTitle(change ? zamo::tr("Change booking") : zamo::tr("New booking"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 8, 4);
    title_ = themeLabel(QStringLiteral("bookingFormTitle"), windowTitle(), textColor, 18, 700);
    header->addWidget(title_, 1);
    auto* close = new IconButton(QStringLiteral("close"), zamo::tr("Close"));
    close->setObjectName(QStringLiteral("bookingFormClose"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    outer->addLayout(header);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 4, 16, 12);
    column->setSpacing(10);

    auto* row = new QPushButton;
    row->setObjectName(QStringLiteral("bookingCustomer"));
    row->setProperty("kind", "secondary");
    row->setMinimumHeight(56);
    auto* rowLine = new QHBoxLayout(row);
    rowLine->setContentsMargins(12, 6, 12, 6);
    customerAvatarHost_ = new QWidget;
    customerAvatarHost_->setFixedSize(36, 36);
    // The avatar and the name lie on top of the button, so they let mouse events through. Without
    // this a click on them would not reach the row.
    customerAvatarHost_->setAttribute(Qt::WA_TransparentForMouseEvents);
    new QHBoxLayout(customerAvatarHost_);
    customerAvatarHost_->layout()->setContentsMargins(0, 0, 0, 0);
    rowLine->addWidget(customerAvatarHost_);
    customerName_ = new QLabel;
    customerName_->setObjectName(QStringLiteral("bookingCustomerName"));
    customerName_->setAttribute(Qt::WA_TransparentForMouseEvents);
    rowLine->addWidget(customerName_, 1);
    if (!change) {
        auto* chevron = new IconView(QStringLiteral("chevron_right"), mutedTextColor(), 20);
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        rowLine->addWidget(chevron);
    }
    // An existing booking keeps its customer: the row is disabled and has no chevron, and
    // chooseCustomer() also returns at once.
    row->setEnabled(!change);
    connect(row, &QPushButton::clicked, this, [this] { chooseCustomer(); });
    customerRow_ = row;
    column->addWidget(row);

    auto* when = new QHBoxLayout;
    date_ = styledButton(QStringLiteral("bookingDate"), QString(), "secondary");
    setAccentIcon(date_, QStringLiteral("calendar_month"), 20);
    time_ = styledButton(QStringLiteral("bookingTime"), QString(), "secondary");
    setAccentIcon(time_, QStringLiteral("history"), 20);
    connect(date_, &QPushButton::clicked, this, [this] { pickBookingDate(); });
    connect(time_, &QPushButton::clicked, this, [this] { pickBookingTime(); });
    when->addWidget(date_, 1);
    when->addWidget(time_, 1);
    column->addLayout(when);

    column->addWidget(caption(QStringLiteral("bookingStaffCaption"), staffWord()));
    staffChips_ = new QWidget;
    // The layout installs itself on its parent widget. buildStaffChips() later gets it back with
    // layout() and an unchecked cast, so this host must keep a FlowRow.
    new FlowRow(staffChips_);
    column->addWidget(staffChips_);
    column->addWidget(caption(QStringLiteral("bookingServicesCaption"), itemsWord()));
    serviceChips_ = new QWidget;
    new FlowRow(serviceChips_);
    column->addWidget(serviceChips_);

    column->addWidget(caption(QStringLiteral("bookingLengthCaption"), zamo::tr("How long")));
    auto* lengths = new QWidget;
    auto* lengthRow = new FlowRow(lengths);
    // These chips are made once and never rebuilt. The minutes in each object name are what
    // render() compares to find the checked one.
    for (int minutes : bookingLengths()) {
        auto* chip = new ChoiceChip(QStringLiteral("bookingLength-%1").arg(minutes),
                                    bookingLengthLabel(minutes));
        connect(chip, &QAbstractButton::clicked, this, [this, minutes] { chooseLength(minutes); });
        lengthRow->addWidget(chip);
        lengthChips_ << chip;
    }
    column->addWidget(lengths);

    note_ = formField(QStringLiteral("bookingNote"), zamo::tr("Note (optional)"),
                      QStringLiteral("notes"));
    note_->setText(state_.note);
    // Connected after setText(), so filling in the starting note does not trigger the handler. No
    // render() is needed, as nothing there shows the note.
    connect(note_, &QLineEdit::textChanged, this,
            [this](const QString& text) { state_.note = text; });
    column->addWidget(note_);
    column->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    save_ = styledButton(QStringLiteral("bookingSave"), QString(), "primary");
    save_->setMinimumHeight(48);
    connect(save_, &QPushButton::clicked, this, [this] { saveBooking(); });
    // The foot sits outside the scroll area, so Save stays in view however long the form gets.
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(16, 8, 16, 16);
    foot->addWidget(save_);
    outer->addLayout(foot);

    if (parent) {
        // At most 640 wide and 92% of the window's height: a 1000 by 800 window gives 640 by 736,
        // and one 500 wide gives the sheet its full 500.
        const QWidget* window = parent->window();
        resize(std::min(640, window->width()), int(window->height() * 0.92));
    }
    buildStaffChips();
    buildServiceChips();
    render();
    // Started without waiting, so the sheet can open before the lists arrive. It comes last
    // because it goes on to use the chip hosts and render(), which need the widgets made above.
    loadBookingFormData();
}

BookingFormSheet::~BookingFormSheet() = default;

// Makes the chips unchecked, so a render() has to follow to mark the chosen one. "Anyone" is added
// whatever the staff list holds, which keeps the row usable before the load or after a failed one.
void BookingFormSheet::buildStaffChips() {
    clearChildren(staffChips_);
    auto* flow = static_cast<FlowRow*>(staffChips_->layout());
    auto* anyone = new ChoiceChip(QStringLiteral("bookingPersonAnyone"), zamo::tr("Anyone"));
    connect(anyone, &QAbstractButton::clicked, this, [this] { choosePerson(std::nullopt); });
    flow->addWidget(anyone);
    // A child added to a parent that is already visible stays hidden until shown, which matters
    // when the chips are rebuilt on an open sheet.
    anyone->show();
    for (const QJsonObject& person : std::as_const(state_.staff)) {
        const qint64 id = intOf(person, QStringLiteral("id"));
        auto* chip = new PersonChip(person);
        chip->setObjectName(QStringLiteral("bookingPerson-%1").arg(id));
        // The id is captured by value, since the person reference does not outlive the loop.
        connect(chip, &QAbstractButton::clicked, this, [this, id] { choosePerson(id); });
        flow->addWidget(chip);
        chip->show();
    }
}

void BookingFormSheet::buildServiceChips() {
    clearChildren(serviceChips_);
    auto* flow = static_cast<FlowRow*>(serviceChips_->layout());
    for (const QJsonObject& service : std::as_const(state_.serviceList)) {
        const qint64 id = intOf(service, QStringLiteral("id"));
        auto* chip =
            new ChoiceChip(QStringLiteral("bookingService-%1").arg(id),
                           textOf(service, QStringLiteral("name")) + QStringLiteral(" · ") +
                               formatSantim(intOf(service, QStringLiteral("price_santim"))));
        connect(chip, &QAbstractButton::clicked, this, [this, id] { toggleService(id); });
        flow->addWidget(chip);
        chip->show();
    }
}

// Brings the widgets in line with state_ and can run any number of times. It leaves the chips in
// place and only sets their checks, so a chip is not deleted inside its own click. setChecked()
// does not emit clicked, so the handlers are not called again from here.
void BookingFormSheet::render() {
    customerName_->setText(state_.customer ? textOf(*state_.customer, QStringLiteral("name"))
                                           : zamo::tr("Pick the customer"));
    clearChildren(customerAvatarHost_);
    // The avatar is replaced on each call. The cast gives both arms of the choice one type,
    // QWidget*, as the two classes are unrelated pointers otherwise.
    QWidget* avatar = state_.customer
                          ? static_cast<QWidget*>(new InitialsAvatar(
                                textOf(*state_.customer, QStringLiteral("name")), 18))
                          : new IconView(QStringLiteral("person"), mutedTextColor(), 22, 36);
    avatar->setFixedSize(36, 36);
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    customerAvatarHost_->layout()->addWidget(avatar);
    avatar->show();
    customerRow_->setAccessibleName(customerName_->text());

    // The day is worded relative to now_, the moment handed to the constructor, not to the clock
    // at each redraw.
    date_->setText(formatRelativeDay(QDateTime(state_.date, QTime(0, 0)), now_));
    date_->setAccessibleName(date_->text());
    time_->setText(state_.time.toString(QStringLiteral("HH:mm")));
    time_->setAccessibleName(time_->text());

    for (QAbstractButton* chip : staffChips_->findChildren<QAbstractButton*>()) {
        const QString name = chip->objectName();
        // With no person only "bookingPersonAnyone" is checked; with person 5 only
        // "bookingPerson-5" is.
        chip->setChecked(name == u"bookingPersonAnyone"
                             ? !state_.person
                             : state_.person &&
                                   name == QStringLiteral("bookingPerson-%1").arg(*state_.person));
    }
    for (QAbstractButton* chip : serviceChips_->findChildren<QAbstractButton*>()) {
        // Reads the id back from the object name given in buildServiceChips(): "bookingService-42"
        // yields 42. Changing that name's form means changing this line too.
        const qint64 id = chip->objectName().section(u'-', 1).toLongLong();
        chip->setChecked(state_.services.contains(id));
    }
    // The check follows the computed minutes(), not the stored length. If no chip has that number,
    // all of them end up unchecked.
    const int minutes = state_.minutes();
    for (QAbstractButton* chip : std::as_const(lengthChips_))
        chip->setChecked(chip->objectName() == QStringLiteral("bookingLength-%1").arg(minutes));

    save_->setText(saveBookingText(state_));
    save_->setAccessibleName(save_->text());
    save_->setEnabled(!state_.saving);
}

void BookingFormSheet::choosePerson(std::optional<qint64> person) {
    state_.person = person;
    render();
}

void BookingFormSheet::toggleService(qint64 id) {
    state_.toggleService(id);
    render();
}

// Tapping the chosen length again stores the same value, and render() puts back the check that the
// click may have flipped.
void BookingFormSheet::chooseLength(int minutes) {
    state_.length = minutes;
    render();
}

// dataLoaded means that the attempt ended, not that it succeeded: after an ApiError the old lists
// stay, the error is shown and the signal still goes out. It is not sent if the sheet is gone.
QCoro::Task<> BookingFormSheet::loadBookingFormData() {
    QPointer self(this);
    try {
        StaffAndServices lists = co_await loadStaffAndServices();
        if (!self) co_return;
        // The lists must be stored before the builders run, as those read state_. The render() at
        // the end then checks the new chips.
        state_.staff = std::move(lists.staff);
        state_.serviceList = std::move(lists.services);
        buildStaffChips();
        buildServiceChips();
    } catch (const ApiError& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    render();
    Q_EMIT dataLoaded();
}

QCoro::Task<> BookingFormSheet::chooseCustomer() {
    if (state_.booking) co_return;
    QPointer self(this);
    const std::optional<QJsonObject> picked = co_await pickCustomerOver(this);
    if (!self || !picked) co_return;
    state_.customer = picked;
    render();
}

QCoro::Task<> BookingFormSheet::pickBookingDate() {
    QPointer self(this);
    const QDate today = QDate::currentDate();
    // A booking from a past day opens the picker on today, the first day it offers. state_.date
    // itself keeps the old day unless a new one is picked.
    const QDate selected = state_.date < today ? today : state_.date;
    const std::optional<QDate> picked = co_await pickDay(
        this, QStringLiteral("bookingDay"), zamo::tr("Date"), today, today.addDays(180), selected);
    if (!self || !picked) co_return;
    state_.date = *picked;
    render();
}

QCoro::Task<> BookingFormSheet::pickBookingTime() {
    QPointer self(this);
    const std::optional<QTime> picked =
        co_await pickTimeOfDay(this, QStringLiteral("bookingClock"), zamo::tr("Time"), state_.time);
    if (!self || !picked) co_return;
    state_.time = *picked;
    render();
}

// Returns early, without saveEnded, when a save is already running, no customer is chosen or the
// booking has no path. In other cases the signal follows once the outcome is settled, provided the
// sheet still exists.
QCoro::Task<> BookingFormSheet::saveBooking(bool force) {
    if (state_.saving) co_return;
    if (!state_.customer) {
        showErrorSnack(this, zamo::tr("Pick the customer"));
        co_return;
    }
    QPointer self(this);
    // Key, body and path are locals, so they live in the coroutine and stay valid during the
    // request even if the sheet is destroyed.
    const QByteArray key = key_;
    const QJsonObject body = bookingSaveBody(state_, force);
    const std::optional<QString> changePath =
        state_.booking ? bookingPath(*state_.booking) : std::nullopt;
    if (state_.booking && !changePath) {
        showErrorSnack(this, zamo::tr("This booking cannot be changed"));
        co_return;
    }
    // Set only after the checks above, so their early returns cannot leave the form locked. The
    // render() disables Save while the request runs.
    state_.saving = true;
    render();
    std::optional<QString> clash;
    try {
        QJsonValue reply;
        if (changePath)
            reply = co_await api().apiPatch(*changePath, body);
        else
            reply = co_await postWithKey(QStringLiteral("/bookings"), body, key);
        if (!self) co_return;
        MessageBarItem bar;
        bar.text = bookingSavedText(reply.toObject());
        // A reply with warnings still counts as saved: the sheet closes and only the tone of the
        // bar differs.
        bar.tone = listOf(reply.toObject(), QStringLiteral("warnings")).isEmpty()
                       ? MessageBarTone::Success
                       : MessageBarTone::Warning;
        // Posted to home_ rather than to the sheet, which closes just below.
        home_.postMessageBar(bar);
        state_.saving = false;
        Q_EMIT saveEnded();
        accept();
        co_return;
    } catch (const ApiError& e) {
        if (!self) co_return;
        // C++ does not allow co_await inside a catch block, so the clash text is carried out and
        // the question asked after it. Other errors are shown at once.
        if (e.status == 409)
            clash = e.message;
        else
            showErrorSnack(this, e);
    }
    // Must be cleared before the forced retry, or the nested saveBooking(true) would return at its
    // first line. It also gives Save back after a failure, with the input kept.
    state_.saving = false;
    render();
    if (clash) {
        const bool anyway = co_await bookingClashDialog(this, *clash);
        if (!self) co_return;
        if (anyway) {
            // The nested call builds its body afresh from state_ and emits saveEnded itself, hence
            // the return without a second signal. Another 409 would ask again.
            co_await saveBooking(true);
            co_return;
        }
    }
    Q_EMIT saveEnded();
}

// The result is true only when the dialog was accepted, which saveBooking() does after a
// successful reply; the close button rejects.
QCoro::Task<bool> openBookingForm(HomeContext& home, BookingFormArgs args) {
    QPointer<BookingFormSheet> sheet =
        new BookingFormSheet(home, args, QDateTime::currentDateTime(), home.widget());
    const int answer = co_await openAndWait(sheet);
    // The parent may have destroyed the sheet during the wait, which the QPointer reveals.
    // deleteLater() leaves the deletion to the event loop, so code still running in the sheet can
    // finish first.
    if (sheet) sheet->deleteLater();
    co_return answer == QDialog::Accepted;
}

}  // namespace zamo
