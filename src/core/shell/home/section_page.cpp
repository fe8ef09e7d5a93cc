/*
 * Lays out a title bar over a content widget that fills the remaining height, and paints the page
 * color behind both.
 */
#include "core/shell/home/section_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icon_button.h"
#include "core/ui/theme_label.h"

namespace zamo {

SectionPage::SectionPage(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), title_(title), content_(content) {
    setObjectName(QStringLiteral("sectionPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("sectionBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 6, 12, 6);
    row->setSpacing(6);
    auto* back = new IconButton(QStringLiteral("arrow_back"), zamo::tr("Back"));
    back->setObjectName(QStringLiteral("sectionBack"));
    connect(back, &QAbstractButton::clicked, this, [this] {
        // Looked up at the click, because the page is built before it is pushed onto a Navigator.
        if (Navigator* nav = Navigator::of(this)) nav->popPage(this);
    });
    row->addWidget(back);
    auto* heading = new ThemeLabel(title, textColor);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    heading->setTextStyle(18, 800);
    // The stretch gives the heading the spare width, which keeps actions added later at the right
    // end.
    row->addWidget(heading, 1);
    bar_ = row;
    column->addWidget(bar);
    // The layout makes the content a child of this page, so it is deleted with it; a null content
    // leaves the bar alone.
    if (content) column->addWidget(content, 1);
}

void SectionPage::addBarAction(QWidget* action) {
    bar_->addWidget(action);
    // A widget added to a parent that is already visible stays hidden until it is shown.
    action->show();
}

void SectionPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), pageColor());
}

}  // namespace zamo
