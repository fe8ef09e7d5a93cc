#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QDialog>
#include <QHash>
#include <QJsonObject>

#include "customers/credit/credit_texts.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zamo {

// The sheet that records goods taken on credit: the shop's items counted, or one amount typed,
// and a note. Closes accepted after the take was saved. Above the customer's limit the owner
// may give anyway; anyone else reads the server's refusal.
class GiveOnCreditPage : public QDialog {
    Q_OBJECT
public:
    GiveOnCreditPage(qint64 customerId, QString customerName, QWidget* parent = nullptr);

    CreditTake& take() { return take_; }
    QByteArray idempotencyKey() const { return key_; }
    bool saving() const { return saving_; }

    QCoro::Task<> loadCreditServices();
    QCoro::Task<> giveOnCredit(bool force = false);
    // The shop's items as the load gives them (active ones kept); for tests.
    void showServices(const QList<QJsonObject>& services);
    void step(qint64 itemId, int delta);

Q_SIGNALS:
    void servicesLoaded();
    void saveEnded();

private:
    void render();
    void renderItems();

    qint64 id_;
    QString name_;
    CreditTake take_;
    QByteArray key_;
    bool saving_ = false;
    QLineEdit* search_ = nullptr;
    QVBoxLayout* itemsColumn_ = nullptr;
    // Each shown item's count and its minus button, by item id.
    QHash<qint64, std::pair<QLabel*, QAbstractButton*>> counts_;
    QWidget* itemsBox_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLineEdit* note_ = nullptr;
    QPushButton* save_ = nullptr;
};

// The owner's question after a refusal over the limit: true for "Give anyway".
QCoro::Task<bool> aboveLimitDialog(QWidget* parent, QString message);

}  // namespace zamo
