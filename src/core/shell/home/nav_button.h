/*
 * Pairs the data of one navigation destination with the checkable button that draws it; the look
 * is fixed when the button is made, while the item can be replaced later through setItem().
 */
#pragma once

#include <QAbstractButton>
#include <QString>

#include "core/shell/home/home_tabs.h"

namespace zamo {

// One destination of the navigation.
struct NavItem {
    HomeTab tab;
    QString label;  // translated
    QString icon;
    int badge = 0;
};

class NavButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { Bottom, RailUnder, RailBeside };
    NavButton(const NavItem& item, Look look, QWidget* parent = nullptr);
    void setItem(const NavItem& item);
    const NavItem& item() const { return item_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NavItem item_;
    Look look_;
};

}  // namespace zamo
