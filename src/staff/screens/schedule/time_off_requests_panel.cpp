/*
 * Lists the waiting time-off requests in a card and sends the owner's answer to each. requests_ is
 * the only source for the card: a load or showRequests() replaces it, and render() then builds the
 * card anew. An answer goes from a row's button through the dialog to a post, and after success to
 * a fresh load and the callback. The coroutines can outlive the panel, so they hold it in a
 * QPointer and test that after waiting, before they touch a member.
 */
#include "staff/screens/schedule/time_off_requests_panel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/api/record_path.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "staff/schedule/schedule_model.h"
#include "staff/screens/schedule/schedule_widgets.h"

namespace zamo {

// Sends nothing itself. Confirming only accepts the dialog; answerTimeOffRequest() then reads the
// message field and posts, which is why the field has an accessor.
TimeOffAnswerDialog::TimeOffAnswerDialog(const QJsonObject& request, bool approve, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("timeOffAnswer"));
    const QString name = textOf(request, "name");
    const QString title = approve ? zamo::tr("Approve {name}'s time off?", {{"name", name}})
                                  : zamo::tr("Decline {name}'s request?", {{"name", name}});
    QVBoxLayout* column = dialogColumn(this, QStringLiteral("timeOffAnswerTitle"), title);
    message_ = formField(QStringLiteral("timeOffAnswerMessage"),
                         zamo::tr("Message to them (optional)"), {});
    column->addWidget(message_);
    const DialogAnswers answers =
        dialogAnswers(this, column, QStringLiteral("timeOffAnswer"),
                      approve ? zamo::tr("Approve") : zamo::tr("Decline"));
    if (!approve) {
        // Qt does not apply style rules again when a dynamic property changes, so the button is
        // unpolished and polished to take on the new "kind".
        answers.confirm->setProperty("kind", "danger");
        answers.confirm->style()->unpolish(answers.confirm);
        answers.confirm->style()->polish(answers.confirm);
    }
    connect(answers.confirm, &QPushButton::clicked, this, &QDialog::accept);
    message_->setFocus();
}

TimeOffRequestsPanel::TimeOffRequestsPanel(std::function<void()> onAnswered, QWidget* parent)
    : QWidget(parent), onAnswered_(std::move(onAnswered)) {
    setObjectName(QStringLiteral("timeOffRequests"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(12, 8, 12, 0);
    // Drawn once before the load: with the list still empty this hides the panel, so no empty
    // strip shows while the request runs.
    render();
    loadTimeOffRequests();
}

QCoro::Task<> TimeOffRequestsPanel::loadTimeOffRequests() {
    QPointer self(this);
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/time-off-requests"));
        if (!self) co_return;
        requests_ = asMapList(reply);
        render();
    } catch (const std::exception&) {
        // The panel stays as it was: the asks come back with the next load.
    }
    // Stands after the try block, so loaded() comes after a failure as well as a success, and
    // whoever waits for it is not left hanging. It is left out only when the panel is gone.
    if (self) Q_EMIT loaded();
}

void TimeOffRequestsPanel::showRequests(const QList<QJsonObject>& requests) {
    requests_ = requests;
    render();
}

// `request` is taken by value because the coroutine runs on after its caller has returned, and a
// reference could dangle once it first suspends.
QCoro::Task<> TimeOffRequestsPanel::answerTimeOffRequest(QJsonObject request, bool approve) {
    QPointer self(this);
    QPointer<TimeOffAnswerDialog> dialog = new TimeOffAnswerDialog(request, approve, this);
    const int answer = co_await openAndWait(dialog);
    // The dialog is a child of the panel and dies with it, so both pointers are tested before the
    // message is read.
    if (!self || !dialog) co_return;
    // The text is taken out before the deletion is queued, since the dialog may be gone by the
    // time the post returns.
    const QJsonObject body = answerBody(dialog->messageField()->text());
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return;
    const auto path = recordPath(QStringLiteral("/time-off-requests"), request.value("id"),
                                 approve ? QStringLiteral("approve") : QStringLiteral("decline"));
    if (!path) co_return;
    try {
        co_await api().apiPost(*path, body);
    } catch (const std::exception& e) {
        // After a failed post neither the load nor the callback runs. The request keeps its row
        // and can be answered again.
        if (self) showErrorSnack(this, e);
        co_return;
    }
    if (!self) co_return;
    // Started but not awaited: onAnswered_ runs while the new list is still on its way, so it must
    // not count on requests_ being up to date.
    loadTimeOffRequests();
    if (onAnswered_) onAnswered_();
}

// Drops the old card and builds a new one from requests_. card_ is cleared at once because
// deleteLater() only acts later, and with an empty list the method returns with card_ still null.
void TimeOffRequestsPanel::render() {
    if (card_) {
        card_->deleteLater();
        card_ = nullptr;
    }
    setVisible(!requests_.isEmpty());
    if (requests_.isEmpty()) return;
    auto* inner = new QWidget;
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 4);
    rows->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(
        statusIconLabel(QStringLiteral("beach"), scheduleStatusColor(QStringLiteral("off")), 20));
    header->addWidget(themeLabel(QStringLiteral("timeOffRequestsTitle"),
                                 zamo::tr("Time-off requests"), textColor, 16, 800),
                      1);
    rows->addLayout(header);
    for (const QJsonObject& request : requests_) {
        const qint64 id = intOf(request, "id");
        auto* decline = new IconButton(QStringLiteral("close"), zamo::tr("Decline"));
        decline->setObjectName(QStringLiteral("declineRequest-%1").arg(id));
        decline->setIconColor(dangerColor);
        // Each button's lambda holds its own copy of the request, so it answers the one it was
        // drawn for even when requests_ has been replaced since.
        connect(decline, &QAbstractButton::clicked, this,
                [this, request] { answerTimeOffRequest(request, false); });
        auto* approve = new IconButton(QStringLiteral("check"), zamo::tr("Approve"));
        approve->setObjectName(QStringLiteral("approveRequest-%1").arg(id));
        approve->setIconColor(accentColor);
        connect(approve, &QAbstractButton::clicked, this,
                [this, request] { answerTimeOffRequest(request, true); });
        auto* buttons = new QWidget;
        auto* pair = new QHBoxLayout(buttons);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->addWidget(decline);
        pair->addWidget(approve);
        // The empty `press` makes this a plain row. As a button row it would pass clicks through
        // its children, and approve and decline would get none.
        rows->addWidget(scheduleActionRow(QStringLiteral("request-%1").arg(id), nullptr,
                                          requestTitle(request), requestSubtitle(request), buttons,
                                          {}));
    }
    auto* card = new AppCard(inner);
    card->setPadding(12);
    card->setBackground(warningSurfaceColor());
    card_ = card;
    column_->addWidget(card);
}

}  // namespace zamo
