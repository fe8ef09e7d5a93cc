/*
 * Builds one row of widgets inside an AppCard, in a form for a customer or a form for none, and
 * hands the finished card to the caller. It holds no state: a press calls `choose` or `clear` and
 * the row stays as built, so the caller builds a new one to show another customer.
 */
#include "till/screens/customer_row.h"

#include <QAbstractButton>
#include <QHBoxLayout>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/initials_avatar.h"
#include "core/ui/theme_label.h"

namespace zamo {

// The card is returned without a parent, so it belongs to whoever places it. `customer` is read
// only while building; no reference to it is kept.
QWidget* customerRowCard(const std::optional<QJsonObject>& customer, std::function<void()> choose,
                         std::function<void()> clear) {
    auto* inside = new QWidget;
    auto* row = new QHBoxLayout(inside);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QString spoken;
    if (customer) {
        const QString name = textOf(*customer, QStringLiteral("name"));
        auto* avatar = new InitialsAvatar(name, 18);
        avatar->setFixedSize(36, 36);
        markDecorative(avatar);
        row->addWidget(avatar);
        // A record without a name still shows something to see, "?", while `spoken` keeps the name
        // as it came.
        auto* label = themeLabel(QStringLiteral("customerName"),
                                 name.isEmpty() ? QStringLiteral("?") : name, textColor, 15, 600);
        row->addWidget(label, 1);
        auto* remove = new IconButton(QStringLiteral("close"), zamo::tr("Remove the customer"));
        remove->setObjectName(QStringLiteral("customerClear"));
        // `clear` is copied into the lambda, since the press comes after this function has
        // returned. The test is needed because calling an empty std::function throws.
        QObject::connect(remove, &QAbstractButton::clicked, remove, [clear] {
            if (clear) clear();
        });
        row->addWidget(remove);
        spoken = name;
    } else {
        auto* add = new IconView(QStringLiteral("add_circle"), mutedTextColor(), 26);
        markDecorative(add);
        row->addWidget(add);
        spoken = zamo::tr("Customer (optional)");
        row->addWidget(themeLabel(QStringLiteral("customerEmpty"), spoken, mutedTextColor, 15, 400),
                       1);
        auto* chevron = new IconView(QStringLiteral("chevron_right"), mutedTextColor(), 22);
        markDecorative(chevron);
        row->addWidget(chevron);
    }
    auto* card = new AppCard(inside);
    card->setObjectName(QStringLiteral("customerRow"));
    card->setPadding(QMargins(14, 10, 10, 10));
    card->setAccessibleName(spoken);
    if (choose) card->setOnTap(std::move(choose));
    return card;
}

}  // namespace zamo
