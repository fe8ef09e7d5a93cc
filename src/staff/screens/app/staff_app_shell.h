#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QStackedWidget;

namespace zamo {

class StaffAppHost;

// The staff's own app: Today, My money, Schedule and Me, all four made (and loading) at once,
// under a bar of four destinations. Switching tabs loads nothing and keeps what each shows.
class StaffAppShell : public QWidget {
    Q_OBJECT
public:
    explicit StaffAppShell(QWidget* parent = nullptr);
    ~StaffAppShell() override;

    int currentTab() const { return tab_; }
    void selectTab(int index);
    QWidget* tabAt(int index) const;
    StaffAppHost* host() const { return host_; }

private:
    void render();

    int tab_ = 0;
    StaffAppHost* host_;
    QStackedWidget* stack_;
    QList<QAbstractButton*> destinations_;
};

}  // namespace zamo
