/*
 * Takes a person's PIN on a keypad or keyboard and has it checked as soon as the last digit is in.
 * Both kinds of input go through pressKey(), which edits digits_ and starts runCheck(); that
 * awaits the check function given by the caller. On success the sheet emits loggedIn and leaves;
 * on failure it clears the digits, shows the message and shakes the dots. render() passes the
 * digit count, busy and error state to PinDots, the spinner and the error label, while PinDots
 * animates and paints by itself.
 */
#include "signin/screens/till/pin_pad_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/icons.h"
#include "core/ui/person_avatar.h"
#include "core/ui/theme_label.h"

namespace zamo {

// --- PinDots -----------------------------------------------------------------

PinDots::PinDots(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pinDots"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    updateAccessibleName();
    for (int i = 0; i < 4; ++i) {
        auto* anim = new QVariantAnimation(this);
        anim->setDuration(fillMs);
        // Each dot has its own animation, which writes that dot's fill between 0 (empty) and 1
        // (full) and asks for a repaint. The index is captured by value because the loop variable
        // is gone when the signal comes.
        connect(anim, &QVariantAnimation::valueChanged, this, [this, i](const QVariant& v) {
            fill_[i] = v.toReal();
            update();
        });
        fillAnimations_[i] = anim;
    }
}

QSize PinDots::sizeHint() const {
    // Room for the widest swing of the shake on both sides.
    return {4 * (dotSize + 2 * gap) + 2 * 16, dotSize + 8};
}

// Counts outside 0 to 4 are clamped, and an unchanged count returns early, so render() can call
// this freely without restarting animations.
void PinDots::setFilled(int count) {
    count = std::clamp(count, 0, 4);
    if (count == filled_) return;
    filled_ = count;
    updateAccessibleName();
    for (int i = 0; i < 4; ++i) {
        const qreal target = i < count ? 1.0 : 0.0;
        QVariantAnimation* anim = fillAnimations_[i];
        // The 1 is added because qFuzzyCompare does not work against zero. A dot already at its
        // target is skipped only if it is at rest: one that is still running may be on its way to
        // the other value and has to be turned round.
        if (qFuzzyCompare(fill_[i] + 1, target + 1) && anim->state() != QAbstractAnimation::Running)
            continue;
        anim->stop();
        // Starts from the current fill, so a change in mid-animation does not jump. A dot at 0.4
        // that is deleted shrinks from 0.4 to 0.
        anim->setStartValue(fill_[i]);
        anim->setEndValue(target);
        anim->start();
    }
}

void PinDots::updateAccessibleName() {
    // How many were typed, never which.
    setAccessibleName(zamo::tr("{n} of 4 digits", {{"n", QString::number(filled_)}}));
}

void PinDots::setError(bool error) {
    error_ = error;
    update();
}

void PinDots::setShakeOffset(qreal offset) {
    shakeOffset_ = offset;
    update();
}

void PinDots::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline = error_ ? errorColor() : accentColor();
    const qreal rowWidth = 4 * (dotSize + 2 * gap);
    // The row is centred and then moved by the shake, so the widget itself stays in place and the
    // layout is not disturbed.
    const qreal left = (width() - rowWidth) / 2.0 + shakeOffset_;
    const qreal top = (height() - dotSize) / 2.0;
    for (int i = 0; i < 4; ++i) {
        const QRectF dot(left + gap + i * (dotSize + 2 * gap), top, dotSize, dotSize);
        p.setPen(QPen(outline, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(dot.adjusted(1, 1, -1, -1));
        if (fill_[i] > 0) {
            // The inset shrinks the disc towards its centre: at a fill of 0.5 it is a quarter of
            // dotSize on each side, which leaves about half the diameter; at 1 it is zero.
            const qreal inset = (dotSize / 2.0) * (1 - fill_[i]);
            p.setPen(Qt::NoPen);
            p.setBrush(outline);
            p.drawEllipse(dot.adjusted(inset + 1, inset + 1, -inset - 1, -inset - 1));
        }
    }
}

// --- PinKey ------------------------------------------------------------------

PinKey::PinKey(const QString& label, std::function<void()> action, QWidget* parent)
    : QPushButton(parent), label_(label) {
    // The label "<" stands for the delete key here, in paintEvent() and in pressKey(); the three
    // have to agree on it.
    const bool remove = label == QLatin1String("<");
    setObjectName(remove ? QStringLiteral("pinKey-delete") : QStringLiteral("pinKey-") + label);
    setAccessibleName(remove ? zamo::tr("Delete") : label);
    if (remove) setToolTip(zamo::tr("Delete"));
    setFixedHeight(keyHeight);
    setMinimumWidth(72);
    setCursor(Qt::PointingHandCursor);
    // Reachable by Tab and pressed with Space; a typed digit passes on to the pad.
    setFocusPolicy(Qt::StrongFocus);
    // The lambda drops the checked flag that clicked carries and keeps its own copy of the action.
    connect(this, &QPushButton::clicked, this, [action] { action(); });
}

void PinKey::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The delete key is drawn flat: a tint only while pressed, a ring only with focus, then the
    // icon. It returns before the raised tile of the digit keys is painted.
    if (label_ == QLatin1String("<")) {
        if (isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(colorWithOpacity(accentColor(), 0.10));
            p.drawRoundedRect(box, 16, 16);
        }
        if (hasFocus()) {
            p.setPen(QPen(accentColor(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box, 16, 16);
        }
        paintIcon(p, QRectF(box.center() - QPointF(14, 14), QSizeF(28, 28)),
                  QStringLiteral("backspace"), textColor());
        return;
    }
    // A raised tile: a soft shadow under a card with a thin border.
    p.setPen(Qt::NoPen);
    // A pressed key loses its shadow and takes a tint below, so it looks pushed in.
    p.setBrush(colorWithOpacity(Qt::black, isDown() ? 0 : 18 / 255.0));
    p.drawRoundedRect(box.translated(0, 2), 16, 16);
    p.setBrush(isDown() ? colorWithOpacity(accentColor(), 0.14) : cardColor());
    p.setPen(hasFocus() ? QPen(accentColor(), 2) : QPen(lineColor(), 1));
    p.drawRoundedRect(box, 16, 16);
    QFont f = font();
    f.setPixelSize(28);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(textColor());
    p.drawText(box, Qt::AlignCenter, label_);
}

// --- PinPadSheet ---------------------------------------------------------------

qreal PinPadSheet::shakeOffsetAt(qreal t) {
    // Three full swings that die away as t goes from 0 to 1. At t = 1/12 the offset is 14 * 11/12,
    // about 12.8, and at t = 1/4 it is -10.5; at t = 1 it is 0. The peak stays under the 16 that
    // PinDots::sizeHint() reserves on each side, so a larger factor here needs more room there.
    return std::sin(6 * M_PI * t) * 14 * (1 - t);
}

PinPadSheet::PinPadSheet(QJsonObject person, Check check, QWidget* parent)
    : QWidget(parent), person_(std::move(person)), check_(std::move(check)) {
    setObjectName(QStringLiteral("pinPad"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 24);
    auto* top = new QHBoxLayout;
    auto* back = backButton(QStringLiteral("pinBack"));
    // Keeps Back out of the Tab order and stops a click on it from taking the focus; Escape does
    // the same job from the keyboard.
    back->setFocusPolicy(Qt::NoFocus);
    connect(back, &QPushButton::clicked, this, [this] { leave(); });
    top->addWidget(back);
    top->addStretch();
    outer->addLayout(top);
    outer->addStretch(1);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* avatar = new PersonAvatar(person_, 30);
    avatar->setObjectName(QStringLiteral("pinAvatar"));
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    auto* name = new ThemeLabel(textOf(person_, QStringLiteral("name")), textColor);
    name->setObjectName(QStringLiteral("pinName"));
    name->setTextStyle(22, 800);
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    auto* prompt = new ThemeLabel(zamo::tr("Type your PIN"), mutedTextColor);
    prompt->setTextStyle(15, 400);
    prompt->setAlignment(Qt::AlignCenter);
    column->addWidget(prompt);
    column->addSpacing(12);
    dots_ = new PinDots;
    column->addWidget(dots_, 0, Qt::AlignHCenter);

    // The line under the dots keeps its height, so the pad does not jump.
    auto* status = new QWidget;
    status->setFixedHeight(44);
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    spinner_ = new BusySpinner(22);
    statusLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    errorLabel_ = new QLabel;
    errorLabel_->setObjectName(QStringLiteral("pinError"));
    errorLabel_->setAlignment(Qt::AlignCenter);
    errorLabel_->setWordWrap(true);
    errorLabel_->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px;").arg(errorColor().name()));
    statusLayout->addWidget(errorLabel_, 1);
    column->addWidget(status);

    auto* keys = new QGridLayout;
    keys->setHorizontalSpacing(16);  // 8 on each side of a key
    keys->setVerticalSpacing(6);
    const QStringList labels = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", "<"};
    for (int i = 0; i < labels.size(); ++i) {
        // The empty label leaves a hole at the bottom left. Index 9 is row 3, column 0, so "0" at
        // index 10 falls in the middle under the 8 and "<" at index 11 to its right.
        if (labels[i].isEmpty()) continue;
        const QString label = labels[i];
        keys->addWidget(new PinKey(label, [this, label] { pressKey(label); }), i / 3, i % 3);
    }
    auto* keypad = new QWidget;
    keypad->setObjectName(QStringLiteral("pinKeypad"));
    keypad->setLayout(keys);
    keypad->setFixedWidth(3 * 96 + 2 * 16);
    column->addSpacing(8);
    column->addWidget(keypad, 0, Qt::AlignHCenter);
    outer->addLayout(column);
    outer->addStretch(2);

    shake_ = new QVariantAnimation(this);
    shake_->setDuration(shakeMs);
    shake_->setStartValue(0.0);
    shake_->setEndValue(1.0);
    connect(shake_, &QVariantAnimation::valueChanged, dots_,
            [this](const QVariant& t) { dots_->setShakeOffset(shakeOffsetAt(t.toReal())); });
    connect(shake_, &QVariantAnimation::finished, dots_, [this] { dots_->setShakeOffset(0); });
    render();
}

// The spinner and the error share one row, and busy hides the error, so the two are never shown
// together.
void PinPadSheet::render() {
    dots_->setFilled(int(digits_.size()));
    dots_->setError(error_.has_value());
    spinner_->setVisible(busy_);
    errorLabel_->setVisible(!busy_ && error_.has_value());
    errorLabel_->setText(error_.value_or(QString()));
}

// All input arrives here, and while a check runs it is dropped, deleting included, so the digits
// cannot change under the check.
void PinPadSheet::pressKey(const QString& label) {
    if (busy_) return;
    if (label == QLatin1String("<")) {
        // Nothing to delete. This is also the state after a wrong PIN, so the delete key leaves
        // the error standing; the next digit clears it.
        if (digits_.isEmpty()) return;
        digits_.chop(1);
        render();
        return;
    }
    if (label.size() != 1 || !label[0].isDigit() || digits_.size() >= pinLength) return;
    platform::alertSound().click();
    digits_ += label;
    error_.reset();
    render();
    // The digit that completes the PIN starts the check; there is no confirm key. runCheck() takes
    // its own copy and sets busy_ before it first waits, so a further key press is already refused
    // when this returns.
    if (digits_.size() == pinLength) runCheck(digits_);
}

void PinPadSheet::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Only the plain digits 0 to 9 are taken; QChar::isDigit() in pressKey() alone would let
    // digits of other scripts through.
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9') {
        pressKey(text);
    } else if (event->key() == Qt::Key_Backspace) {
        pressKey(QStringLiteral("<"));
    } else if (event->key() == Qt::Key_Escape) {
        // Leaving is possible during a check as well, as it is with the back button, so runCheck()
        // must expect the sheet to be gone when its wait ends.
        leave();
    } else {
        QWidget::keyPressEvent(event);
    }
}

// The check answers with a message when the PIN is refused and with an empty optional when it is
// right.
QCoro::Task<> PinPadSheet::runCheck(QString pin) {
    QPointer self(this);
    busy_ = true;
    render();
    const std::optional<QString> problem = co_await check_(pin);
    if (!self) co_return;
    if (!problem) {
        platform::alertSound().success();
        // Set before the signal, so a receiver that asks the sheet already sees the success. busy_
        // stays true, so no key can start a second check while the sheet closes.
        succeeded_ = true;
        Q_EMIT loggedIn();
        leave();
        co_return;
    }
    platform::alertSound().wrong();
    busy_ = false;
    // Cleared together with setting the error, so the dots empty and the next digit begins a new
    // PIN.
    digits_.clear();
    error_ = *problem;
    render();
    // start() has no effect on a running animation, so it is stopped first; a second wrong PIN
    // soon after the first then shakes from the beginning.
    shake_->stop();
    shake_->start();
}

void PinPadSheet::leave() {
    if (Navigator* nav = Navigator::of(this)) nav->popPage(this);
}

}  // namespace zamo
