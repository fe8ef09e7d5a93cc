/*
 * Answers a screen's HomeContext calls from plain fields the test can set, and records the message
 * bars and section changes the screen asks for. The other requests are dropped or answered with a
 * fixed empty value, so nothing leads on to another screen. References such as those from shop()
 * and events() point into this object, so it has to outlive the screen that uses it.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/shell/home/home_context.h"
#include "core/shell/home/inbox_poll.h"
#include "core/shell/home/pending_sales.h"

namespace zamo::test {

// What a till screen sees of the home shell, without the shell: a staff list and a role the
// test sets, a widget to parent dialogs to, and a record of the bars and requests it got.
class StandInHome : public HomeContext {
public:
    QList<QJsonObject> staff;
    QString roleName = QStringLiteral("cashier");
    QJsonObject shopRecord{{"name", "Demo Barbershop"}};
    QList<MessageBarItem> bars;
    QList<AppSection> openedSections;

    QString shopName() const override { return textOfShop(); }
    const QJsonObject& shop() const override { return shopRecord; }
    const QList<QJsonObject>& workers() const override { return staff; }
    const QList<QJsonObject>& services() const override { return services_; }
    QCoro::Task<> loadShopData() override { co_return; }
    QString role() const override { return roleName; }
    HomeEvents& events() override { return events_; }
    InboxPoller& inbox() override { return inbox_; }
    int ordersBadge() const override { return 0; }
    const std::optional<QJsonObject>& supportStatus() const override { return support_; }
    // This counter is not a member, so a new StandInHome does not start it from zero; TillFixture
    // sets it to 0.
    PendingSalesCount& pendingSales() override { return pendingSalesCount(); }
    void startSaleWith(const QJsonObject&) override {}
    std::optional<QJsonObject> takeSalePrefill() override { return std::nullopt; }
    bool takeOpenScanner() override { return false; }
    void openSection(AppSection section) override { openedSections << section; }
    // Ownership of the content comes with the call, so it is deleted here at once.
    QCoro::Task<> openSectionPage(QString, QWidget* content) override {
        delete content;
        co_return;
    }
    void postMessageBar(MessageBarItem item) override { bars << std::move(item); }
    QWidget* widget() override { return &widget_; }

private:
    QString textOfShop() const { return shopRecord.value(QStringLiteral("name")).toString(); }

    QList<QJsonObject> services_;
    HomeEvents events_;
    InboxPoller inbox_{false};
    std::optional<QJsonObject> support_;
    // A real widget, so a QApplication must exist first. Declared last, it goes first, taking its
    // child dialogs while events_ and inbox_ still live.
    QWidget widget_;
};

}  // namespace zamo::test
