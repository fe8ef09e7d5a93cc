#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "till/payqr/pay_by_qr.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace zamo {

class HomeContext;
class ThemeLabel;

// The till's page for a sale the customer pays by scanning the shop's Telebirr or CBE QR: the
// bill, the codes (one page each), and the status of the wait, the pick and its 3-2-1. What it
// does is its PayByQrWatch's; the page draws it.
class PayByQrPage : public QWidget {
    Q_OBJECT
public:
    PayByQrPage(HomeContext& home, PayByQrSale sale, PayByQrWatch::Delivery saved,
                QWidget* parent = nullptr);
    ~PayByQrPage() override;

    static QString title();

    PayByQrWatch& watch() const { return *watch_; }
    // "My QR codes" for the title bar; none unless the owner is signed in.
    QWidget* barAction() const { return myCodes_; }
    int page() const { return page_; }
    void setPage(int page);
    int pageCount() const;

    // My QR codes, then the start again: fresh codes and a fresh snapshot of the inbox.
    QCoro::Task<> openMyQrCodes();

Q_SIGNALS:
    // The sale is saved: whoever pushed the page closes it.
    void closeRequested();
    void myQrCodesEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* emptyState();
    QWidget* statusPanel();
    void buildProviderPages();
    QWidget* providerPage(const QString& kind);
    void render();
    void renderSmaller();

    HomeContext& home_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    PayByQrWatch* watch_;
    bool owner_;
    int page_ = 0;
    QStringList shown_;
    QList<qint64> smallerShown_;
    int pressX_ = -1;

    QPointer<QWidget> myCodes_;  // in the title bar, which goes first
    QStackedWidget* area_ = nullptr;
    QStackedWidget* providers_ = nullptr;
    QWidget* dots_ = nullptr;
    QWidget* waiting_ = nullptr;
    QVBoxLayout* smallerRows_ = nullptr;
    QWidget* picked_ = nullptr;
    ThemeLabel* paid_ = nullptr;
    ThemeLabel* pickedDetail_ = nullptr;
    QPushButton* notThis_ = nullptr;
    QPushButton* save_ = nullptr;
};

// Pushes Pay by QR over the window of `context`, in a page with the title bar, and completes
// when it has closed: left by the person, or closed once the sale is saved.
QCoro::Task<> openPayByQrPage(HomeContext& home, QWidget* context, PayByQrSale sale,
                              PayByQrWatch::Delivery saved);

}  // namespace zamo
