#pragma once

#include <QList>
#include <QWidget>

#include "core/shell/home/nav_button.h"

namespace zamo {

// The tabs as a bottom bar (narrow windows) or a rail at the left.
class HomeNavBar : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Bottom, Rail };
    explicit HomeNavBar(Kind kind, QWidget* parent = nullptr);

    void setItems(const QList<NavItem>& items);
    void setSelected(int index);
    // Labels beside the icons (the extended rail of wide windows).
    void setExtended(bool extended);
    bool extended() const { return extended_; }
    QList<NavButton*> buttons() const { return buttons_; }

Q_SIGNALS:
    void tabChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    Kind kind_;
    bool extended_ = false;
    QList<NavItem> items_;
    QList<NavButton*> buttons_;
    int selected_ = 0;
};

}  // namespace zamo
