#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <optional>

class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace zamo {

class ApiError;

// "Who is on the till?": the first screen of a connected till while nobody is signed in.
// Cashiers tap their photo and type their PIN; the owner logs in by password or fingerprint.
// Every login also works offline within the limits of the offline check.
class TillLoginPage : public QWidget {
    Q_OBJECT
public:
    explicit TillLoginPage(QWidget* parent = nullptr);

    // (Re)loads the shop name, the cashiers and whether a fingerprint key is stored.
    QCoro::Task<> loadTillLogin();
    QCoro::Task<> openPinPad(QJsonObject cashier);
    QCoro::Task<> ownerPasswordLogin();
    QCoro::Task<> ownerFingerprintLogin();
    QCoro::Task<> turnOffFingerprint();
    QCoro::Task<> disconnectTill();

    bool isBusy() const { return busy_; }
    std::optional<QString> error() const { return error_; }
    QString shopName() const { return shopName_; }
    bool deviceKeyFlag() const { return hasDeviceKey_; }
    QList<QJsonObject> cashiers() const { return cashiers_; }
    int columns() const { return columns_; }
    QMenu* menu() const { return menu_; }

Q_SIGNALS:
    void loaded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    // The end of a login or of the disconnection that failed: the page usable again, and why.
    void showFailure(const ApiError& failure);
    void rebuildMenu();
    void layoutGrid();
    QWidget* buildHeader();
    QWidget* buildOwnerCard();
    int gridWidth() const;

    bool busy_ = true;
    bool loading_ = false;
    std::optional<QString> error_;
    QString shopName_;
    bool hasDeviceKey_ = false;
    QList<QJsonObject> cashiers_;
    int columns_ = 0;

    QLabel* greeting_ = nullptr;
    QLabel* shopLabel_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QMenu* menu_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* grid_ = nullptr;
};

}  // namespace zamo
