#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QString>
#include <QUrl>

class QAbstractButton;

namespace zamo {

// "Connect the shop phone": this device's companion app through the connect link, or another
// phone by the code shown, and how to install the app.
class ConnectShopPhoneSheet : public QDialog {
    Q_OBJECT
public:
    ConnectShopPhoneSheet(QUrl link, const QString& code, QWidget* parent = nullptr);

    // Opens the link in the companion app; closes the sheet when an app took it, says the
    // app is missing otherwise.
    void launchCompanionLink();
    QAbstractButton* thisPhoneCard() const { return thisPhone_; }

private:
    QUrl link_;
    QAbstractButton* thisPhone_;
};

// Asks the server for a new pairing code and shows the sheet over `context` until it closes;
// a failure is shown on `context` and no sheet opens.
QCoro::Task<> connectShopPhone(QWidget* context, QString shopName);

}  // namespace zamo
