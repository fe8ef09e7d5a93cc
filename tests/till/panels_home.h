#pragma once

#include <QList>
#include <QWidget>
#include <utility>

#include "core/shell/home/home_context.h"

namespace zamo::test {

// The home shell as the till's screens see it: a staff list and a role the test sets, a widget
// to parent dialogs to, and the bars posted to it.
class PanelsHome : public HomeContext {
public:
    explicit PanelsHome(QList<QJsonObject> staff = {}) { setStaff(std::move(staff)); }
    // Taken as given, active or not, and decoded as the shell decodes its own.
    void setStaff(QList<QJsonObject> staff) {
        staff_ = std::move(staff);
        members_ = staffMembersOf(staff_);
    }
    void setServices(QList<QJsonObject> services) {
        services_ = std::move(services);
        items_ = catalogItemsOf(services_);
    }

    QList<MessageBarItem> bars;
    QString roleName = QStringLiteral("cashier");
    // What the sale form takes when it opens.
    std::optional<QJsonObject> prefill;
    bool openScanner = false;

    QString shopName() const override { return QStringLiteral("Shop"); }
    const QJsonObject& shop() const override { return shop_; }
    const QList<StaffMember>& workerMembers() const override { return members_; }
    const QList<CatalogItem>& catalogItems() const override { return items_; }
    const QList<QJsonObject>& workers() const override { return staff_; }
    const QList<QJsonObject>& services() const override { return services_; }
    QCoro::Task<> loadShopData() override { co_return; }
    QString role() const override { return roleName; }
    HomeEvents& events() override { return events_; }
    InboxPoller& inbox() override { return inbox_; }
    int ordersBadge() const override { return 0; }
    const std::optional<QJsonObject>& supportStatus() const override { return support_; }
    PendingSalesCount& pendingSales() override { return PendingSalesCount::instance(); }
    void startSaleWith(const QJsonObject&) override {}
    std::optional<QJsonObject> takeSalePrefill() override { return std::exchange(prefill, {}); }
    bool takeOpenScanner() override { return std::exchange(openScanner, false); }
    void openSection(AppSection) override {}
    QCoro::Task<> openSectionPage(QString, QWidget*) override { co_return; }
    void postMessageBar(MessageBarItem item) override { bars << std::move(item); }
    QWidget* widget() override { return &widget_; }

private:
    QList<QJsonObject> staff_;
    QJsonObject shop_;
    QList<QJsonObject> services_;
    QList<StaffMember> members_;
    QList<CatalogItem> items_;
    HomeEvents events_;
    InboxPoller inbox_{false};
    std::optional<QJsonObject> support_;
    QWidget widget_;
};

}  // namespace zamo::test
