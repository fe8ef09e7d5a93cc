#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace zamo {

class BusySpinner;

// The four dots of a PIN: as many filled as digits typed, the outline red while an error is
// shown; each change eases in over 120 ms. The row moves sideways while it shakes.
class PinDots : public QWidget {
    Q_OBJECT
public:
    static constexpr int dotSize = 18;
    static constexpr int gap = 10;  // on each side of a dot
    static constexpr int fillMs = 120;

    explicit PinDots(QWidget* parent = nullptr);
    void setFilled(int count);
    int filled() const { return filled_; }
    void setError(bool error);
    void setShakeOffset(qreal offset);
    qreal shakeOffset() const { return shakeOffset_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAccessibleName();

    int filled_ = 0;
    bool error_ = false;
    qreal shakeOffset_ = 0;
    std::array<qreal, 4> fill_{};  // how far each dot is filled, 0 to 1
    std::array<QVariantAnimation*, 4> fillAnimations_{};
};

// One key of the pad: a digit on a raised tile, or "<" for delete.
class PinKey : public QPushButton {
    Q_OBJECT
public:
    static constexpr int keyHeight = 68;
    PinKey(const QString& label, std::function<void()> action, QWidget* parent = nullptr);
    QString label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
};

// A cashier types a four-digit PIN; the fourth digit starts the check. Opens as a page of its
// own over the till login and closes itself after a successful login.
class PinPadSheet : public QWidget {
    Q_OBJECT
public:
    // The PIN in, the text to show back, or none when the login succeeded.
    using Check = std::function<QCoro::Task<std::optional<QString>>(QString pin)>;
    static constexpr int pinLength = 4;
    static constexpr int shakeMs = 420;

    PinPadSheet(QJsonObject person, Check check, QWidget* parent = nullptr);

    // What a tap on a key does: "0" to "9", or "<".
    void pressKey(const QString& label);
    QString digits() const { return digits_; }
    bool isBusy() const { return busy_; }
    std::optional<QString> error() const { return error_; }
    bool succeeded() const { return succeeded_; }
    PinDots* dots() const { return dots_; }
    QVariantAnimation* shakeAnimation() const { return shake_; }
    // The sideways offset of the dots at t from 0 to 1: three swings that die away.
    static qreal shakeOffsetAt(qreal t);

Q_SIGNALS:
    void loggedIn();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<> runCheck(QString pin);
    void render();
    void leave();

    QJsonObject person_;
    Check check_;
    QString digits_;
    bool busy_ = false;
    bool succeeded_ = false;
    std::optional<QString> error_;
    PinDots* dots_;
    QLabel* errorLabel_;
    BusySpinner* spinner_;
    QVariantAnimation* shake_;
};

}  // namespace zamo
