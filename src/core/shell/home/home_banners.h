#pragma once

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace zamo {

class HomeContext;
class ShellPolling;

// The strips over the shell's content, in this order: an operator's visit
// (template or support, with its end button) or else the owner's view of an
// agent's access; a new release; working offline; sales waiting in the
// offline queue. rebuild() draws them afresh from the session and the polls.
class HomeBanners : public QWidget {
    Q_OBJECT
public:
    // `leaveVisit` ends an operator's visit (the visit banners' buttons).
    HomeBanners(HomeContext& home, ShellPolling& polling, std::function<void()> leaveVisit,
                QWidget* parent = nullptr);
    void rebuild();
    // Whether the offline banner is up, so an owed offline login that went
    // through can take it down.
    bool offlineShown() const { return offlineShown_; }

private:
    HomeContext& home_;
    ShellPolling& polling_;
    std::function<void()> leaveVisit_;
    QVBoxLayout* box_;
    bool offlineShown_ = false;
};

}  // namespace zamo
