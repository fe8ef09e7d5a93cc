#pragma once

#include <QAbstractButton>

#include "core/catalog/business_types.h"

namespace zamo {

// One business type on the wizard's first step: its icon on a tint of its colour, its name and
// short description, the "Coming soon" tag for a type not open yet; a selected card has a
// border and tint of the type's colour. A painted button, so a grid of them builds at once.
class BusinessTypeCard : public QAbstractButton {
    Q_OBJECT
public:
    BusinessTypeCard(BusinessType type, bool selected, bool comingSoon, QWidget* parent = nullptr);
    const BusinessType& type() const { return type_; }
    bool isComingSoon() const { return comingSoon_; }
    bool isSelectedCard() const { return selected_; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BusinessType type_;
    bool selected_;
    bool comingSoon_;
};

}  // namespace zamo
