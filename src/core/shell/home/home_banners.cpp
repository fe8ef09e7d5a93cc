/*
 * Shows the strips above the shell's content by clearing the column and building it anew from the
 * current state. rebuild() reads the session, the polling's update offer and the count of unsent
 * sales, and adds the strips in a fixed order: visit or support access, update, offline, queue.
 * Nothing is patched in place except the visit countdown, which has its own timer. Taps go out
 * through the screens() hooks, the polling object or the leaveVisit callback.
 */
#include "core/shell/home/home_banners.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/shell/home/banner.h"
#include "core/shell/home/home_context.h"
#include "core/shell/home/shell_polling.h"
#include "core/shell/home/support_visit.h"
#include "core/shell/screens.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// A banner's background: the colour's light tint, deeper on a dark theme.
QColor tint(const QColor& color) {
    return colorWithOpacity(color, isDarkTheme() ? 0.22 : 0.12);
}

}  // namespace

// home and polling are kept as references, so both must outlive this widget.
HomeBanners::HomeBanners(HomeContext& home, ShellPolling& polling, std::function<void()> leaveVisit,
                         QWidget* parent)
    : QWidget(parent), home_(home), polling_(polling), leaveVisit_(std::move(leaveVisit)) {
    setObjectName(QStringLiteral("banners"));
    box_ = new QVBoxLayout(this);
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(0);
}

void HomeBanners::rebuild() {
    while (QLayoutItem* item = box_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion waits for the event loop, and until then the old strip is still a child
            // that would be painted along with the new ones.
            w->hide();
            // Deferred because a rebuild may be set off by a click inside the very strip being
            // removed, whose handler is still running.
            w->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it does not delete the widget it held.
        delete item;
    }
    ApiSession& session = api();
    const bool visit = session.inSupportVisit();
    if (visit) {
        // The dereference relies on inSupportVisit() being true only while a grant is set.
        const QJsonObject grant = *session.signIn().supportGrant;
        if (isTemplateVisit(grant)) {
            auto* b = new Banner(QStringLiteral("edit"), infoColor(), tint(infoColor()),
                                 templateVisitText(grant));
            b->setObjectName(QStringLiteral("templateBanner"));
            connect(b->addButton(QStringLiteral("Done"), QStringLiteral("templateDone")),
                    &QPushButton::clicked, this, [this] { leaveVisit_(); });
            box_->addWidget(b);
        } else {
            auto* b = new Banner(QStringLiteral("support_agent"), warningColor(),
                                 tint(warningColor()), supportVisitText(grant));
            b->setObjectName(QStringLiteral("supportVisitBanner"));
            auto* countdown =
                new ThemeLabel(countdownText(secondsLeftOf(grant, ShellPolling::now())), textColor);
            countdown->setObjectName(QStringLiteral("supportCountdown"));
            countdown->setTextStyle(14, 800);
            // The cast holds because Banner lays itself out with a QHBoxLayout. Added before the
            // button, the countdown sits to the left of "End".
            static_cast<QHBoxLayout*>(b->layout())->addWidget(countdown);
            // The timer belongs to the banner, so the ticking ends when a rebuild deletes the
            // strip.
            auto* tick = new QTimer(b);
            connect(tick, &QTimer::timeout, countdown, [countdown, grant] {
                // Worked out from the clock at each tick and not counted down, so a late or missed
                // tick does not make the time drift.
                countdown->setText(countdownText(secondsLeftOf(grant, ShellPolling::now())));
            });
            tick->start(1000);
            connect(b->addButton(QStringLiteral("End"), QStringLiteral("supportEnd")),
                    &QPushButton::clicked, this, [this] { leaveVisit_(); });
            box_->addWidget(b);
        }
    } else if (screens().supportAccessBanner) {
        // The hook may return null when it has nothing to show, and then no strip is added.
        if (QWidget* access = screens().supportAccessBanner(home_)) {
            access->setObjectName(QStringLiteral("supportAccessBanner"));
            box_->addWidget(access);
        }
    }
    const auto& offer = polling_.updateOffer();
    // During a visit the offer is held back, and without an updater to run there is nothing to tap
    // for.
    if (offer && !visit && screens().runSelfUpdate) {
        auto* b = new Banner(QStringLiteral("download"), accentColor(), tint(accentColor()),
                             zamo::tr("New Zamo version {v} is ready. Tap to update.",
                                      {{"v", textOf(*offer, QStringLiteral("version"))}}));
        b->setObjectName(QStringLiteral("updateBanner"));
        // The offer is copied into the handler, since the reference points into the polling
        // object, whose offer can change or go while the strip is up.
        b->setOnTap([this, offer = *offer] {
            if (screens().runSelfUpdate) screens().runSelfUpdate(home_, offer);
        });
        connect(b->addIconButton(QStringLiteral("close"), zamo::tr("Later"),
                                 QStringLiteral("updateLater")),
                &QAbstractButton::clicked, this, [this] { polling_.dismissUpdateOffer(); });
        box_->addWidget(b);
    }
    // Remembers which offline state this build of the strips has drawn.
    offlineShown_ = session.signIn().offlineSignedIn;
    if (session.signIn().offlineSignedIn) {
        // clang-format off
        const QString text = zamo::tr("Working offline. Sales are saved on this phone and sent when the internet is back.");
        // clang-format on
        auto* b =
            new Banner(QStringLiteral("wifi_off"), warningColor(), tint(warningColor()), text);
        b->setObjectName(QStringLiteral("offlineBanner"));
        box_->addWidget(b);
    }
    // Independent of the offline strip: sales can still be waiting after the sign-in is online
    // again, and both strips can show at once. A count of 0 shows none.
    if (const int queued = home_.pendingSales().value(); queued > 0) {
        // clang-format off
        const QString text = zamo::tr("{n} sales saved on this phone. They are sent when the internet is back.", {{"n", queued}});
        // clang-format on
        auto* b = new Banner(QStringLiteral("refresh"), accentColor(), tint(accentColor()), text);
        b->setObjectName(QStringLiteral("offlineQueueBanner"));
        b->setOnTap([this] {
            if (screens().sendOfflineQueue) screens().sendOfflineQueue(home_);
        });
        box_->addWidget(b);
    }
}

}  // namespace zamo
