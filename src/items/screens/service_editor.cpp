/*
 * Builds the dialog that creates or edits one service, and runs the coroutines around it. The
 * dialog copies a start draft into its fields, reads them back into a draft on save, and sends
 * that as a PATCH when it has an id or a POST when it has none. Delete only closes the dialog with
 * a flag set; editService() then asks for confirmation, sends the deletion and reloads the host.
 * Widgets can be destroyed during a wait, so the coroutines hold QPointers and check them before
 * touching a widget or the host again.
 */
#include "items/screens/service_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/record_path.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/error_line.h"
#include "core/ui/flow_row.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/price_input.h"
#include "core/ui/save_shortcut.h"
#include "core/ui/theme_label.h"
#include "items/screens/ready_list_page.h"

namespace zamo {

namespace {

// What ends the dialog with "Delete": neither an answer nor a dismissal.
constexpr int kDeleteAnswer = 2;

// Texts with values are filled outside the coroutines: GCC 12 cannot build a braced list of
// pairs with a string literal inside one.
QString deleteMessage(const QJsonObject& record) {
    return zamo::tr(
        "{name} is removed from your list, the till, your store and the market. Old sales and reports keep it.",
        {{"name", record.value(QStringLiteral("name")).toString()}});
}

// The guard watches the host's widget and stands in for the lifetime of host, which is a plain
// reference. It is tested again after the load because the screen can close during that wait.
QCoro::Task<> reloadAfterChange(ServicesHost& host, QPointer<QWidget> guard) {
    if (!guard) co_return;
    co_await host.loadTeamSetup();
    if (guard) host.reloadHome();
}

}  // namespace

ServiceDialog::ServiceDialog(const std::optional<QJsonObject>& service, const QStringList& groups,
                             QWidget* parent)
    : QDialog(parent), start_(serviceDraftFor(service)) {
    setObjectName(QStringLiteral("serviceDialog"));
    const bool existing = start_.id.has_value();
    QVBoxLayout* layout =
        dialogColumn(this, QStringLiteral("serviceDialogTitle"),
                     existing ? zamo::tr("Edit service") : zamo::tr("New service"));
    setMinimumWidth(420);

    name_ = formField(QStringLiteral("serviceName"), zamo::tr("Name"), QString());
    name_->setText(start_.nameText);
    layout->addWidget(themeLabel(QString(), zamo::tr("Name"), mutedTextColor, 12, 600));
    layout->addWidget(name_);
    price_ = formField(QStringLiteral("servicePrice"), zamo::tr("Price (birr)"), QString());
    price_->setText(start_.priceText);
    acceptBirrOnly(price_);
    layout->addWidget(themeLabel(QString(), zamo::tr("Price (birr)"), mutedTextColor, 12, 600));
    layout->addWidget(price_);

    auto* minutesRow = new QHBoxLayout;
    auto* takes = themeLabel(QStringLiteral("serviceTakes"), zamo::tr("Takes (for bookings)"),
                             mutedTextColor, 14, 400);
    minutesRow->addWidget(takes, 1);
    minutes_ = new QComboBox;
    minutes_->setObjectName(QStringLiteral("serviceMinutes"));
    minutes_->setAccessibleName(zamo::tr("Takes (for bookings)"));
    minuteChoices_ = serviceMinuteChoices(start_.minutes);
    for (int m : minuteChoices_) minutes_->addItem(zamo::tr("{n} min", {{"n", m}}));
    // A service with no stored length shows 30. If the value is not among the choices, indexOf
    // gives -1, no entry is selected, and draft() leaves the minutes alone.
    minutes_->setCurrentIndex(int(minuteChoices_.indexOf(start_.minutes.value_or(30))));
    // activated fires only when the user chooses an entry, even the one already shown, so the
    // preselection above does not count as a pick.
    connect(minutes_, &QComboBox::activated, this, [this] { minutesPicked_ = true; });
    minutesRow->addWidget(minutes_);
    layout->addLayout(minutesRow);

    group_ = formField(QStringLiteral("serviceGroup"), zamo::tr("Group (optional)"), QString());
    group_->setText(start_.groupText);
    layout->addWidget(themeLabel(QString(), zamo::tr("Group (optional)"), mutedTextColor, 12, 600));
    layout->addWidget(group_);
    if (!groups.isEmpty()) {
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("serviceGroups"));
        auto* flow = new FlowRow(chips, 6);
        for (int i = 0; i < groups.size(); ++i) {
            auto* chip =
                styledButton(QStringLiteral("serviceGroup%1").arg(i), groups[i], "secondary");
            // The lambda needs its own copy, since the groups reference may be gone by the time a
            // chip is clicked.
            const QString group = groups[i];
            connect(chip, &QPushButton::clicked, this, [this, group] { group_->setText(group); });
            flow->addWidget(chip);
        }
        layout->addWidget(chips);
    }
    // A new service gets no such box; draft() then keeps the start draft's value.
    if (existing) {
        offered_ = new QCheckBox(zamo::tr("Offered"));
        offered_->setObjectName(QStringLiteral("serviceOffered"));
        offered_->setAccessibleName(zamo::tr("Offered"));
        offered_->setChecked(start_.offered);
        layout->addWidget(offered_);
    }
    error_ = errorLine(QStringLiteral("serviceError"));
    layout->addWidget(error_);

    // This row has to stay the last item of the layout, because Delete finds it by that position
    // below.
    const DialogAnswers answers =
        dialogAnswers(this, layout, QStringLiteral("service"), zamo::tr("Save"));
    save_ = answers.confirm;
    saveWithCtrlS(this, save_);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    if (existing) {
        auto* remove = styledButton(QStringLiteral("serviceDelete"), zamo::tr("Delete"), "text");
        remove->setIcon(icon(QStringLiteral("delete"), dangerColor(), 18));
        // Push buttons in a QDialog are auto-default, so without this Enter could trigger Delete.
        remove->setAutoDefault(false);
        connect(remove, &QPushButton::clicked, this, [this] {
            // Set before done(), which ends the wait in editService(), where the flag is read.
            deleteAsked_ = true;
            done(kDeleteAnswer);
        });
        // At the left of the answers, away from Save.
        if (auto* row = qobject_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout()))
            row->insertWidget(0, remove);
    }
}

// Starts from a copy of the start draft, so the id and anything without a field here carry over.
// With no stored length and an untouched box, minutes stays empty; choosing 30 by hand makes it
// 30.
ServiceDraft ServiceDialog::draft() const {
    ServiceDraft d = start_;
    d.nameText = name_->text();
    d.priceText = price_->text();
    d.groupText = group_->text();
    const int index = minutes_->currentIndex();
    // A length the service never had is sent only when picked; the shown 30 is no choice.
    if (minutesPicked_ && index >= 0) d.minutes = minuteChoices_.value(index);
    if (offered_) d.offered = offered_->isChecked();
    return d;
}

// Disabling Save while a request runs keeps a second click from sending the same service twice.
void ServiceDialog::setBusy(bool busy) {
    save_->setEnabled(!busy);
    for (QWidget* field : {static_cast<QWidget*>(name_), static_cast<QWidget*>(price_),
                           static_cast<QWidget*>(group_)})
        field->setEnabled(!busy);
}

// The body is built before the first wait, so later changes to the fields cannot alter the
// request. When serviceBody() gives nothing, the error line is shown and no request is sent.
QCoro::Task<> ServiceDialog::save() {
    QPointer self(this);
    const ServiceDraft d = draft();
    const std::optional<QJsonObject> body = serviceBody(d);
    if (!body) {
        setErrorLine(error_, zamo::tr("Enter a name and a price"));
        co_return;
    }
    setErrorLine(error_, std::nullopt);
    setBusy(true);
    try {
        if (d.id)
            co_await api().apiPatch(QStringLiteral("/services/%1").arg(*d.id), *body);
        else
            co_await api().apiPost(QStringLiteral("/services"), *body);
    } catch (const ApiError& e) {
        // self lives in the coroutine's frame, so it can be tested even after the dialog is
        // destroyed. On failure the dialog stays open with the typed text, ready for another try.
        if (!self) co_return;
        setBusy(false);
        setErrorLine(error_, e.message);
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        setBusy(false);
        setErrorLine(error_, QString::fromUtf8(e.what()));
        co_return;
    }
    if (self) accept();
}

// Takes the service by value, so the record outlives the waits and can still be passed to
// deleteService().
QCoro::Task<> editService(ServicesHost& host, std::optional<QJsonObject> service) {
    QPointer<QWidget> guard(host.hostWidget());
    QPointer<ServiceDialog> dialog =
        new ServiceDialog(service, serviceGroups(host.serviceList()), host.hostWidget());
    const int answer = co_await openAndWait(dialog);
    // Read before the dialog is released; a dialog already destroyed with its parent counts as no
    // request to delete.
    const bool deleteAsked = dialog && dialog->deleteAsked();
    if (dialog) dialog->deleteLater();
    if (!guard) co_return;
    if (answer == QDialog::Accepted) {
        co_await reloadAfterChange(host, guard);
        co_return;
    }
    // Both a dismissal and Delete get this far, and only the flag tells them apart. A new service
    // has no record to delete.
    if (!deleteAsked || !service) co_return;
    const bool deleted = co_await deleteService(host.hostWidget(), *service);
    if (deleted) co_await reloadAfterChange(host, guard);
}

QCoro::Task<bool> deleteService(QWidget* screen, QJsonObject record) {
    QPointer<QWidget> guard(screen);
    const bool yes =
        co_await confirmDialog(screen, zamo::tr("Delete this item?"), deleteMessage(record),
                               zamo::tr("Delete"), zamo::tr("Cancel"), ConfirmKind::Destructive);
    // Without the screen there is nowhere to report a failure, so even a confirmed deletion is not
    // sent.
    if (!yes || !guard) co_return false;
    const std::optional<QString> path =
        recordPath(QStringLiteral("/services"), record.value(QStringLiteral("id")));
    // A record whose id gives no path ends here without a request.
    if (!path) co_return false;
    try {
        co_await api().apiDelete(*path);
    } catch (const std::exception& e) {
        if (guard) showErrorSnack(screen, e);
        co_return false;
    }
    // True even if the screen closed during the request, so callers must check their own guard
    // before using it.
    co_return true;
}

QCoro::Task<> openReadyListFromHub(ServicesHost& host) {
    QPointer<QWidget> guard(host.hostWidget());
    const std::optional<int> added = co_await openReadyList(host.hostWidget());
    // Reloads only when something was added: a count of 3 does, while 0 or a page closed without
    // adding does not.
    if (guard && added && *added != 0) co_await reloadAfterChange(host, guard);
}

}  // namespace zamo
