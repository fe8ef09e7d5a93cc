#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "core/ui/message_bar.h"
#include "till/screens/review/daily_review_page.h"

namespace zamo::test {

// The first of root's children of that name that is on screen: a page that rebuilt its list
// keeps the old one, hidden, for a moment.
template <class T>
T* shownChild(QWidget* root, const char* name) {
    for (T* w : root->findChildren<T*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

// The text of the message bar over the widget's window, or nothing.
inline QString barText(QWidget* widget) {
    MessageBarHost* host = MessageBarHost::existing(widget);
    return host && host->currentBar() ? host->currentBar()->text() : QString();
}

// Presses a flagged sale's "Approve" or "Reject" (`button`), types the reason and confirms;
// returns when the decision has ended.
inline void decideOnSale(DailyReviewPage* page, const char* button, const QString& reason) {
    QSignalSpy ended(page, &DailyReviewPage::actionEnded);
    shownChild<QPushButton>(page, button)->click();
    ReviewReasonDialog* ask = nullptr;
    [&] { QTRY_VERIFY((ask = shownChild<ReviewReasonDialog>(page, "reviewReasonDialog"))); }();
    if (!ask) return;
    QTest::keyClicks(ask->findChild<QLineEdit*>("reviewReason"), reason);
    ask->findChild<QPushButton*>("reviewReasonConfirm")->click();
    [&] { QVERIFY(ended.wait(10000)); }();
}

}  // namespace zamo::test
