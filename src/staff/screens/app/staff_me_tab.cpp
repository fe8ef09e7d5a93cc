/*
 * Shows the signed-in person's name and shop, the owner's feedback, and the language and logout
 * rows. The constructor renders at once from the sign-in record and then starts loading the
 * reviews; when they arrive they go into reviews_ and render() builds the whole view again.
 * reviews_ has three states: unset while no reviews have been stored, empty for no feedback,
 * otherwise the rows to list. After the wait, the tab and its host are tested before anything is
 * shown.
 */
#include "staff/screens/app/staff_me_tab.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/message_bar.h"
#include "core/ui/person_avatar.h"
#include "core/ui/section_header.h"
#include "core/ui/setting_row.h"
#include "core/ui/theme_label.h"
#include "staff/app/staff_app_call.h"
#include "staff/app/staff_app_texts.h"
#include "staff/screens/app/staff_app_widgets.h"

namespace zamo {

StaffMeTab::StaffMeTab(StaffAppHost* host, QWidget* parent)
    : StaffTab(host, QStringLiteral("staffMeTab")) {
    if (parent) setParent(parent);
    render();
    // The task is dropped rather than awaited: a QCoro task runs on without its handle, and
    // loadStaffReviews() catches standard exceptions itself.
    loadStaffReviews();
}

void StaffMeTab::render() {
    QVBoxLayout* col;
    QWidget* view = column(&col);
    col->addWidget(headerRow(zamo::tr("Me"), true));
    const std::optional<QJsonObject>& info = api().signIn().staffInfo;
    // Without staff info an empty object stands in, so the name and shop are read the same way in
    // both cases.
    const QJsonObject record = info.value_or(QJsonObject());
    auto* avatar = new PersonAvatar(meAvatarRecord(info), 52);
    // The name follows as text, so a screen reader loses nothing when the picture is marked
    // decorative.
    markDecorative(avatar);
    col->addWidget(avatar, 0, Qt::AlignHCenter);
    auto* name = themeLabel(QStringLiteral("meName"), textOf(record, "name"), textColor, 20, 800);
    name->setAlignment(Qt::AlignHCenter);
    col->addWidget(name);
    auto* shop =
        themeLabel(QStringLiteral("meShop"), textOf(record, "shop"), mutedTextColor, 14, 400);
    shop->setAlignment(Qt::AlignHCenter);
    col->addWidget(shop);

    if (reviews_) {
        // Even with reviews loaded there may be no average to give; the row of stars is then left
        // out altogether.
        if (const auto average = reviewAverage(*reviews_)) {
            auto* row = new QHBoxLayout;
            row->addStretch();
            auto* stars = new StarRow(average->stars, 22);
            stars->setObjectName(QStringLiteral("meAverageStars"));
            row->addWidget(stars);
            row->addWidget(
                themeLabel(QStringLiteral("meAverage"), average->text, textColor, 17, 700));
            row->addStretch();
            col->addLayout(row);
        }
    }
    col->addWidget(new SectionHeader(zamo::tr("Feedback from the owner")));
    if (!reviews_) {
        col->addWidget(new BusySpinner(30), 0, Qt::AlignHCenter);
    } else if (reviews_->isEmpty()) {
        QVBoxLayout* c;
        AppCard* card = columnCard(QStringLiteral("meNoFeedback"), &c);
        c->addWidget(themeLabel(QString(), zamo::tr("No feedback yet."), mutedTextColor, 14, 400));
        col->addWidget(card);
    } else {
        for (const QJsonObject& r : *reviews_) {
            QVBoxLayout* c;
            AppCard* card = columnCard(QStringLiteral("meReview"), &c, 6);
            auto* top = new QHBoxLayout;
            top->addWidget(new StarRow(int(intOf(r, "stars")), 18));
            top->addStretch();
            top->addWidget(themeLabel(QString(),
                                      formatRelativeDay(serverMoment(textOf(r, "created_at"))),
                                      mutedTextColor, 12, 400));
            c->addLayout(top);
            const QJsonValue note = r.value("note");
            // A null or missing note is not a string, so such a review shows just its stars and
            // day.
            if (note.isString())
                c->addWidget(themeLabel(QStringLiteral("meReviewNote"), note.toString(), textColor,
                                        14, 400));
            col->addWidget(card);
        }
    }

    QVBoxLayout* settings;
    AppCard* card = columnCard(QStringLiteral("meSettings"), &settings, 0);
    auto* language = new SettingRow(QStringLiteral("meLanguage"), QStringLiteral("public"),
                                    zamo::tr("Language"));
    language->setTrailing(themeLabel(
        QStringLiteral("meLanguageName"),
        isAmharic() ? QStringLiteral("አማርኛ") : QStringLiteral("English"), textColor, 14, 600));
    language->setOnTap([] { toggleLanguage(); });
    settings->addWidget(language);
    settings->addWidget(thinLine());
    auto* logout =
        new SettingRow(QStringLiteral("meLogout"), QStringLiteral("logout"), zamo::tr("Log out"));
    logout->setIconName(QStringLiteral("logout"), dangerColor);
    logout->setTitleStyle(dangerColor, 600);
    // The handler holds a guarded copy of the host instead of the tab, so it does not rely on this
    // object and sees null once the host is destroyed.
    QPointer<StaffAppHost> host = host_;
    logout->setOnTap([host] { endStaffSession(host, std::nullopt); });
    settings->addWidget(logout);
    col->addWidget(card);
    auto* closing =
        themeLabel(QStringLiteral("meClosing"),
                   zamo::tr("My Zamo Staff shows only your own numbers."), mutedTextColor, 12, 400);
    closing->setAlignment(Qt::AlignHCenter);
    col->addWidget(closing);
    col->addStretch();
    showContent(view);
}

QCoro::Task<> StaffMeTab::loadStaffReviews() {
    QPointer self(this);
    try {
        const StaffRequest request{"GET", QStringLiteral("/me/reviews")};
        const auto reply = co_await staffAppCall(request, host_);
        // The reply is dropped when the tab or host is gone, when the call gave no value, or when
        // the shell is no longer the page on top. Past this test reviews_ is set first, because
        // render() chooses between spinner and list by it.
        if (!self || !reply || !host_ || !host_->isShown()) co_return;
        reviews_ = asMapList(*reply);
        render();
    } catch (const std::exception& e) {
        // Failures while the reply is turned into a list land here too, and the message needs the
        // same living tab and visible host as the reviews do.
        if (self && host_ && host_->isShown()) showErrorSnack(this, failureText(e));
    }
}

}  // namespace zamo
