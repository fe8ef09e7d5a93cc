#pragma once

#include <QCoroTask>
#include <QHash>
#include <QWidget>
#include <memory>
#include <optional>

#include "till/payqr/pay_qr_codes.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zamo {

// "My QR codes": the owner's pictures of the shop's Telebirr and CBE codes, with the number
// that receives the money and the name customers see, which Pay by QR shows to customers.
class PayQrCodesPage : public QWidget {
    Q_OBJECT
public:
    explicit PayQrCodesPage(QWidget* parent = nullptr);
    ~PayQrCodesPage() override;

    static QString title();

    QCoro::Task<> loadPayQrCodes();
    // One provider's save: "Remove", or the fields with a picture chosen now (nothing is sent
    // when none is chosen), or the fields alone.
    QCoro::Task<> savePayQrCode(QString kind, bool remove, bool choosePicture);

    const std::optional<PayQrCodes>& codes() const { return codes_; }
    bool isSaving() const { return saving_; }

Q_SIGNALS:
    void loaded();       // after the load, in every outcome
    void actionEnded();  // after a save, in every outcome (a cancelled pick among them)
    void previewShown(QString kind);

private:
    struct Card {
        QLabel* preview = nullptr;
        QLineEdit* number = nullptr;
        QLineEdit* name = nullptr;
        QList<QPushButton*> buttons;
    };
    QWidget* providerCard(const QString& kind);
    void showCodes();
    void showButtons();
    QCoro::Task<> showPreview(QString kind);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::optional<PayQrCodes> codes_;
    bool saving_ = false;
    QHash<QString, Card> cards_;
    QWidget* spinner_ = nullptr;
    QWidget* list_ = nullptr;
};

}  // namespace zamo
