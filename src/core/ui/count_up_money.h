#pragma once

#include <QEasingCurve>
#include <QLabel>

class QVariantAnimation;

namespace zamo {

// A money figure that counts up from zero to its amount the first time it is
// shown, over 900 ms on an ease-out cubic curve. Style it as any label.
class CountUpMoney : public QLabel {
    Q_OBJECT
public:
    static constexpr int durationMs = 900;

    explicit CountUpMoney(qint64 santim, QWidget* parent = nullptr);
    qint64 amount() const { return amount_; }
    QVariantAnimation* animation() const { return animation_; }
    // The curve with control points (0.215, 0.61) and (0.355, 1.0).
    static QEasingCurve curve();

protected:
    void showEvent(QShowEvent* event) override;

private:
    qint64 amount_;
    bool started_ = false;
    QVariantAnimation* animation_;
};

}  // namespace zamo
