#include "core/shell/brand_header.h"

#include <QVBoxLayout>

#include "core/shell/operator_entrance.h"
#include "core/theme/theme_controller.h"
#include "core/ui/logo_mark.h"
#include "core/ui/theme_label.h"

namespace zamo {

BrandHeader::BrandHeader(QWidget* parent)
    : QWidget(parent),
      logo_(new LogoMark(64)),
      entrance_(new OperatorEntrance(logo_)),
      name_(new ThemeLabel(QStringLiteral("My Zamo"), accentColor)),
      tagline_(new ThemeLabel(QStringLiteral("ዛሞ ሲሰላ"), mutedTextColor)) {
    setObjectName(QStringLiteral("brandHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(entrance_, 0, Qt::AlignHCenter);
    // The logo widget keeps room for its badge and shadow below the square;
    // the 14 px gap is measured from the square itself.
    const int below = logo_->height() - int(logo_->logoRect().bottom());
    column->addSpacing(std::max(0, 14 - below));
    name_->setObjectName(QStringLiteral("brandName"));
    name_->setTextStyle(36, 800);
    name_->setAlignment(Qt::AlignCenter);
    column->addWidget(name_);
    tagline_->setObjectName(QStringLiteral("brandTagline"));
    tagline_->setTextStyle(17, 400);
    tagline_->setAlignment(Qt::AlignCenter);
    column->addWidget(tagline_);
}

}  // namespace zamo
