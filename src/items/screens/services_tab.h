#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <functional>

#include "items/screens/service_editor.h"

class QVBoxLayout;

namespace zamo {

class HomeContext;

// The shop's services (its items) under their groups: the ready list's banner, a row per
// item that opens the service dialog, and "Add". It stands as the services section until the
// staff hub shows it as its items tab.
class ServicesTab : public QWidget, public ServicesHost {
    Q_OBJECT
public:
    explicit ServicesTab(HomeContext& home, QWidget* parent = nullptr);
    // As the staff hub's items tab: the hub loads its lists together and hands the items
    // over (showServices); the tab's own reloads run the hub's load.
    using TeamLoad = std::function<QCoro::Task<>()>;
    ServicesTab(HomeContext& home, TeamLoad hubLoad, QWidget* parent = nullptr);
    void showServices(QList<QJsonObject> services);

    QWidget* hostWidget() override { return this; }
    const QList<QJsonObject>& serviceList() const override { return services_; }
    QCoro::Task<> loadTeamSetup() override;
    void reloadHome() override;

Q_SIGNALS:
    void loaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();

    HomeContext& home_;
    TeamLoad hubLoad_;
    QList<QJsonObject> services_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};

// The price of a row: "1,500 ብር" in Amharic, "1,500 ETB" otherwise.
QString serviceRowPrice(qint64 santim);

}  // namespace zamo
