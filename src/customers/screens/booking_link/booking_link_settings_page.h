#pragma once

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace zamo {

class BookingLinkState;
class ThemeLabel;

// The square that shows the link's QR picture on white, or a QR icon while there is none.
class QrBox : public QWidget {
    Q_OBJECT
public:
    explicit QrBox(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    bool showsPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// "Online booking": the shop's public booking link with its QR code, the poster, copying and
// sharing, and how customers book (at once, approved, or off), how far ahead and under which
// link name. Every change is sent at once and the page shows the server's answer.
class BookingLinkSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit BookingLinkSettingsPage(QString shopName, QWidget* parent = nullptr);

    BookingLinkState& state() { return *state_; }
    QCoro::Task<> editBookingLinkName();

Q_SIGNALS:
    // The QR area settled after a change of its address: the picture, or the icon.
    void qrShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void render();
    QWidget* heroCard();
    QWidget* actionsRow();
    QWidget* telegramSection();
    QWidget* modesCard();
    QWidget* daysRow();
    QWidget* linkNameCard();
    QCoro::Task<> showQr(QString address);

    QString shopName_;
    BookingLinkState* state_;
    QWidget* spinner_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    bool built_ = false;
    QrBox* qr_ = nullptr;
    QString qrAddress_;
    QLabel* url_ = nullptr;
    QWidget* warning_ = nullptr;
    QWidget* telegram_ = nullptr;
    ThemeLabel* telegramUrl_ = nullptr;
    QMap<QString, QAbstractButton*> modes_;
    QMap<int, QAbstractButton*> days_;
    QLabel* slug_ = nullptr;
};

}  // namespace zamo
