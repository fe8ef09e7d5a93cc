#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QWidget>
#include <memory>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QVBoxLayout;

namespace zamo {

class CheckToggle;

// Sets a payment aside as not a sale: the reason, a note and the "always" rule for the payer.
// Closes accepted when the owner confirms; its body() is then what to send.
class NotSaleSheet : public QDialog {
    Q_OBJECT
public:
    explicit NotSaleSheet(const QJsonObject& payment, QWidget* parent = nullptr);
    QJsonObject body() const;
    QLineEdit* noteField() const { return note_; }
    CheckToggle* alwaysToggle() const { return always_; }

private:
    QString kind_ = QStringLiteral("personal");
    QLineEdit* note_;
    CheckToggle* always_;
};

// Asks with the sheet, then POSTs /inbox/{id}/not-sale; the inbox is polled by the caller.
// True when the server took the payment out of the inbox.
QCoro::Task<bool> markNotSale(QWidget* context, QJsonObject payment);

// What the owner set aside: the payers with an "always" rule, then the payments out of the
// inbox; "Back to inbox" for those the owner set aside.
class NotSaleListPage : public QWidget {
    Q_OBJECT
public:
    explicit NotSaleListPage(QWidget* parent = nullptr);
    ~NotSaleListPage() override;

    QCoro::Task<> load();
    QCoro::Task<> restore(QJsonObject payment);
    QCoro::Task<> forget(QString payer);
    bool isLoading() const { return !reply_; }

Q_SIGNALS:
    // After each load, action and reload, in every outcome.
    void loaded();

private:
    void render();
    QCoro::Task<> actThenReload(QString path, QJsonObject body);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::optional<QJsonObject> reply_;
    QWidget* spinner_;
    QWidget* listHost_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

}  // namespace zamo
