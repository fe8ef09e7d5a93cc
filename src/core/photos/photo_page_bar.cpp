/*
 * Builds the bar that the photo pages put at their top: a white back arrow and a title on one
 * line, both named from the caller's prefix. The layout is made without a parent, and the caller
 * takes it over by adding it to its own.
 */
#include "core/photos/photo_page_bar.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "core/ui/buttons.h"
#include "core/ui/icons.h"
#include "core/ui/theme_label.h"

namespace zamo {

QHBoxLayout* photoPageBar(const QString& name, const QString& title, std::function<void()> back) {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    bar->setSpacing(8);
    QPushButton* button = backButton(name + QStringLiteral("Back"));
    button->setIcon(icon(QStringLiteral("arrow_back"), Qt::white, 24));
    button->setProperty("kind", "onDarkIcon");
    // With the button as context the connection ends when the button is destroyed, so the
    // callback's captures must last as long as the button.
    QObject::connect(button, &QPushButton::clicked, button, std::move(back));
    bar->addWidget(button);
    auto* label = themeLabel(
        name + QStringLiteral("Title"), title, [] { return QColor(Qt::white); }, 20, 700);
    label->setWordWrap(false);
    bar->addWidget(label, 1);
    return bar;
}

}  // namespace zamo
