#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <functional>

#include "core/ui/page_transition.h"

namespace zamo {

class RouteFrame;

// Tells a waiting coroutine that its page has been closed.
class PageCloseWaiter : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void closed();
};

// The route stack of one window. Pages are owned by the navigator and deleted
// when they are popped, so a page's coroutines guard themselves with QPointer.
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // Every page but the navigator's very first fades in.
    void push(QWidget* page, const QString& routeName = {});
    // Builds the page straight into its place: moved into the window afterwards, every widget
    // of a page has the app's style sheet matched again, which costs more than building it.
    using PageBuilder = std::function<QWidget*(QWidget* parent)>;
    void pushBuilt(const PageBuilder& build, const QString& routeName = {});
    // Pushes the page and completes when it has been closed.
    QCoro::Task<> pushAndWait(QWidget* page, const QString& routeName = {});
    // Closes the top page; the first page stays.
    void pop();
    // Closes the given page and every page above it.
    void popPage(QWidget* page);
    // A fresh stack holding only this page.
    void replaceAll(QWidget* page, const QString& routeName = {});

    QWidget* current() const;
    QString currentRoute() const;
    int depth() const { return frames_.size(); }
    QWidget* pageAt(int index) const;

    // The navigator that shows a widget, or none.
    static Navigator* of(const QWidget* widget);

    // Off in tests that grab pages right after a push.
    static void setTransitionsEnabled(bool enabled);
    static bool transitionsEnabled();
    static constexpr int transitionMs = pageTransitionMs;

    // Widths from which a pushed page shows as a centred card.
    static constexpr int cardFromWidth = 1000;
    static constexpr int cardMaxWidth = 980;

Q_SIGNALS:
    void pageClosed(QWidget* page);
    void changed();

private:
    void showTop(bool animate);
    void removeFrame(RouteFrame* frame);

    QStackedWidget* stack_;
    QList<RouteFrame*> frames_;
    bool started_ = false;  // a page has been pushed
};

// One route: the page, either filling the window or, on wide windows, as a
// card at most 980 wide on a darkened backdrop.
class RouteFrame : public QWidget {
    Q_OBJECT
public:
    RouteFrame(QString routeName, bool first, QWidget* parent = nullptr);
    // The page, a child of this frame.
    void setPage(QWidget* page);
    QWidget* page() const { return page_; }
    QString routeName() const { return routeName_; }
    bool isCard() const { return card_; }
    // Where the page sits inside the frame.
    QRect pageRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutPage();
    QPointer<QWidget> page_;
    QString routeName_;
    bool first_;
    bool card_ = false;
};

}  // namespace zamo
