/*
 * Builds the small widgets the sign-in screens share, and leads to the first page after a login.
 * The builder functions return widgets that are already named and styled, and leave it to the
 * caller to place them and connect their signals. Colours are read from the theme when a widget is
 * built, except in the spinner, which reads them on each paint, and in labels, which get a colour
 * function. Error lines work as a pair: errorLine creates one hidden, and setErrorLine fills and
 * shows it.
 */
#include "signin/ui/signin_widgets.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTime>
#include <QTimer>

#include "core/i18n/translate.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icons.h"
#include "signin/till/signed_in_page.h"

namespace zamo {

// The timer is a child of the widget and ends with it. Each 16 ms tick adds 6 degrees, so a full
// turn takes 60 ticks, about one second; the modulo keeps the angle within 0 to 359.
BusySpinner::BusySpinner(int size, QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("busySpinner"));
    setFixedSize(size, size);
    timer_->setInterval(16);
    connect(timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 6) % 360;
        update();
    });
    timer_->start();
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke grows with the widget but never gets thinner than 2.5: a size of 36 gives 3.6, a
    // size of 16 gives 2.5. The box is inset by one pen width because a stroke spreads to both
    // sides of its line and would otherwise be cut at the edge.
    const qreal pen = std::max(2.5, width() / 10.0);
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    p.setPen(QPen(colorWithOpacity(accentColor(), 0.18), pen));
    p.drawEllipse(box);
    p.setPen(QPen(accentColor(), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negative start
    // makes the 100-degree arc turn clockwise.
    p.drawArc(box, -angle_ * 16, 100 * 16);
}

QLineEdit* signinField(const QString& objectName, const QString& label, const QString& icon,
                       bool secret, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setMinimumHeight(48);
    if (!icon.isEmpty())
        field->addAction(zamo::icon(icon, mutedTextColor(), 20), QLineEdit::LeadingPosition);
    if (secret) {
        field->setEchoMode(QLineEdit::Password);
        // Nothing typed here is offered to other programs or kept by the input method.
        field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                   Qt::ImhNoPredictiveText);
    }
    return field;
}

ThemeLabel* signinLabel(const QString& objectName, const QString& text, ThemeLabel::ColorFn color,
                        int px, int weight) {
    // Created without a parent; the layout or widget it is put into takes it over.
    auto* l = new ThemeLabel(text, std::move(color));
    l->setObjectName(objectName);
    l->setTextStyle(px, weight);
    l->setWordWrap(true);
    return l;
}

QPushButton* signinButton(const QString& objectName, const QString& text, const char* kind,
                          QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setAccessibleName(text);
    b->setProperty("kind", kind);
    b->setCursor(Qt::PointingHandCursor);
    // Compares the characters, since != on two char pointers would compare addresses.
    if (qstrcmp(kind, "primary") != 0) {
        QFont f = b->font();
        f.setPixelSize(15);
        f.setWeight(QFont::DemiBold);
        b->setFont(f);
    }
    return b;
}

QPushButton* signinBackButton(const QString& objectName, QWidget* parent) {
    auto* back = new QPushButton(parent);
    back->setObjectName(objectName);
    back->setIcon(zamo::icon(QStringLiteral("arrow_back"), textColor(), 24));
    back->setIconSize(QSize(24, 24));
    back->setToolTip(zamo::tr("Back"));
    back->setAccessibleName(zamo::tr("Back"));
    back->setProperty("kind", "text");
    back->setCursor(Qt::PointingHandCursor);
    return back;
}

QFrame* signinNoticeBox(const QString& objectName, const QString& icon, QWidget* text) {
    auto* box = new QFrame;
    box->setObjectName(objectName);
    // The selector names this one box because QLabel is itself a QFrame: a plain "QFrame" rule
    // would also tint the labels inside. HexArgb keeps the 12% opacity in the colour's first two
    // digits.
    box->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border-radius: 14px; }")
            .arg(objectName, colorWithOpacity(accentColor(), 0.12).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new IconView(icon, accentColor(), 22), 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return box;
}

QLabel* errorLine(const QString& objectName, QWidget* parent) {
    auto* line = new QLabel(parent);
    line->setObjectName(objectName);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(errorColor().name()));
    line->hide();
    return line;
}

void setErrorLine(QLabel* line, const std::optional<QString>& text) {
    line->setText(text.value_or(QString()));
    // An absent text and an empty one both hide the line, so it takes no room in the layout.
    line->setVisible(text.has_value() && !text->isEmpty());
}

// Hours 0 to 11 are morning, 12 to 17 afternoon and 18 to 23 evening, so 17:59 still reads as
// afternoon.
QString greetingForHour(int hour) {
    if (hour < 12) return zamo::tr("Good morning");
    if (hour > 17) return zamo::tr("Good evening");
    return zamo::tr("Good afternoon");
}

QString greetingForNow() {
    return greetingForHour(QTime::currentTime().hour());
}

void openSignedInHome(QWidget* from) {
    Navigator* nav = Navigator::of(from);
    // A widget that is not inside a navigator has nowhere to go, and the call does nothing.
    if (!nav) return;
    if (screens().homeShell) {
        nav->replaceAll(screens().homeShell());
    } else {
        nav->replaceAll(new SignedInPage);
    }
}

}  // namespace zamo
