#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace zamo {

class HomeContext;
class SettingRow;

// The owner's Settings: the business (name, type, address, phone, tip share), the app
// (appearance, fingerprint, language, password, login phone, help, server, disconnect) and
// deleting the business. Rows whose screens are not in this build are not shown; during a
// support visit the rows that would hand the operator a lasting owner credential are not
// shown either.
class BusinessSettingsPage : public QWidget {
    Q_OBJECT
public:
    // `onShopChanged` runs after every save (the shell's loadShopData); the Telegram reports
    // and the help guide open through `home`, and are not offered without one.
    BusinessSettingsPage(HomeContext* home, std::function<void()> onShopChanged,
                         QWidget* parent = nullptr);

    const std::optional<QJsonObject>& shop() const { return shop_; }

    QCoro::Task<> loadShopForSettings();
    QCoro::Task<> saveShopFields(QJsonObject fields);
    QCoro::Task<> editShopText(QString key, QString label, bool phone);
    QCoro::Task<> editTipShare();
    QCoro::Task<> chooseBusinessType();
    QCoro::Task<> editShopAddress();
    QCoro::Task<> changeOwnerPassword();
    QCoro::Task<> disconnectFromSettings();
    QCoro::Task<> deleteBusiness();
    QCoro::Task<> openTelegramReports();
    QCoro::Task<> openPhoneChange();

private:
    void render();
    QWidget* buildList();
    QCoro::Task<> logOutToWelcome();

    HomeContext* home_;
    std::function<void()> onShopChanged_;
    std::optional<QJsonObject> shop_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};

}  // namespace zamo
