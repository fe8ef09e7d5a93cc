/*
 * Lays out a section's title and an optional trailing widget in one row.
 */
#include "core/ui/section_header.h"

#include <QHBoxLayout>

#include "core/theme/theme_controller.h"
#include "core/ui/theme_label.h"

namespace zamo {

SectionHeader::SectionHeader(const QString& title, QWidget* trailing, QWidget* parent)
    : QWidget(parent), title_(new ThemeLabel(title, textColor)), trailing_(trailing) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    title_->setObjectName(QStringLiteral("sectionTitle"));
    title_->setTextStyle(17, 700);
    title_->setWordWrap(true);
    // The stretch of 1 gives the title the spare width, and a long title wraps within it.
    row->addWidget(title_, 1);
    // Adding it to the layout makes the header its parent, so it is deleted with the header.
    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
}

QString SectionHeader::title() const {
    return title_->text();
}

}  // namespace zamo
