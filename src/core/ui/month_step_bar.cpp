/*
 * Builds the row once and hands its parts back; no month is kept here, so keeping the month and
 * filling the title, which starts empty, are left to the caller.
 */
#include "core/ui/month_step_bar.h"

#include <QHBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icon_button.h"
#include "core/ui/theme_label.h"

namespace zamo {

MonthStepBar monthStepBar(const QString& namePrefix, int titlePx, std::function<void(int)> step) {
    MonthStepBar bar;
    bar.layout = new QHBoxLayout;
    bar.layout->setContentsMargins(12, 6, 12, 6);
    bar.back = new IconButton(QStringLiteral("arrow_back"), zamo::tr("Month before"));
    bar.back->setObjectName(namePrefix + QStringLiteral("Back"));
    // The button is its own context object, so the connection and its copy of `step` go when the
    // button does.
    QObject::connect(bar.back, &QAbstractButton::clicked, bar.back, [step] { step(-1); });
    bar.title = themeLabel(namePrefix + QStringLiteral("Title"), {}, textColor, titlePx, 800);
    bar.title->setAlignment(Qt::AlignCenter);
    bar.forward = new IconButton(QStringLiteral("chevron_right"), zamo::tr("Month after"));
    bar.forward->setObjectName(namePrefix + QStringLiteral("Forward"));
    QObject::connect(bar.forward, &QAbstractButton::clicked, bar.forward, [step] { step(1); });
    bar.layout->addWidget(bar.back);
    // The title takes all the spare width, which keeps the buttons at the two ends.
    bar.layout->addWidget(bar.title, 1);
    bar.layout->addWidget(bar.forward);
    return bar;
}

}  // namespace zamo
