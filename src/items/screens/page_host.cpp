/*
 * Opens and closes pages on the navigator found from a widget, so callers need no navigator of
 * their own.
 */
#include "items/screens/page_host.h"

#include <QPointer>

#include "core/shell/home/section_page.h"
#include "core/shell/navigator.h"

namespace zamo {

QCoro::Task<> pushTitledPage(QWidget* context, QString title, QWidget* content) {
    Navigator* nav = context ? Navigator::of(context) : nullptr;
    if (!nav) {
        delete content;
        co_return;
    }
    co_await nav->pushAndWait(new SectionPage(title, content));
}

void closePageOf(QWidget* widget) {
    Navigator* nav = Navigator::of(widget);
    if (!nav) return;
    // The page is the widget right under its route frame.
    QWidget* page = widget;
    // The climb stops at the widget whose parent is the nearest RouteFrame, because popPage is
    // given the page and not its frame.
    while (page && page->parentWidget() && !qobject_cast<RouteFrame*>(page->parentWidget()))
        page = page->parentWidget();
    if (page) nav->popPage(page);
}

}  // namespace zamo
