/*
 * Paints three kinds of checkable control by hand: joined segments, pill chips and person pills,
 * all prepared by setUpChoice. SegmentedControl puts its SegmentButtons in an exclusive
 * QButtonGroup whose ids are the segment positions. A segment being checked reaches the group's
 * idToggled, which becomes chosenChanged unless setChosen has raised settingChosen_. The painting
 * code reads checked and focus state on each repaint, and the size hints measure the label in the
 * font that setUpChoice sets.
 */
#include "core/ui/choice_chips.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>

#include "core/api/json_fields.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icons.h"
#include "core/ui/person_avatar.h"

namespace zamo {

namespace {

constexpr int kAvatarRadius = 14;

// One segment: the chosen one filled with the accent, the others on the card colour.
class SegmentButton : public QAbstractButton {
public:
    SegmentButton(const SegmentedControl::Segment& segment, QWidget* parent)
        : QAbstractButton(parent), icon_(segment.icon) {
        setUpChoice(this, segment.objectName, segment.label, 15);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // 28 is 14 px of room on each side; 56 adds the 20 px icon and the 8 px gap that
        // paintEvent uses. A 60 px label thus asks for 88 px, or 116 px with an icon. Change these
        // numbers together with those in paintEvent.
        return {fontMetrics().horizontalAdvance(text()) + (icon_.isEmpty() ? 28 : 56), 44};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = accentColor();
        // A 1 px pen is centred on its path, so the half-pixel inset makes the outline fill whole
        // pixels and keeps it inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(isChecked() ? accent : lineColor(), 1));
        p.setBrush(isChecked() ? accent : cardColor());
        p.drawRoundedRect(box, 12, 12);
        const QColor ink = isChecked() ? QColor(Qt::white) : textColor();
        if (hasFocus()) {
            p.setPen(QPen(isChecked() ? QColor(Qt::white) : accent, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(3, 3, -3, -3), 9, 9);
        }
        const int textWidth = fontMetrics().horizontalAdvance(text());
        const int iconSize = icon_.isEmpty() ? 0 : 20;
        const int gap = icon_.isEmpty() ? 0 : 8;
        // Icon, gap and label are centred as one block. At a width of 200 with a 60 px label and
        // an icon, left is (200 - 60 - 20 - 8) / 2 = 56, so the icon starts at 56 and the text at
        // 84.
        const int left = (width() - textWidth - iconSize - gap) / 2;
        if (iconSize > 0)
            paintIcon(p, QRectF(left, (height() - iconSize) / 2.0, iconSize, iconSize), icon_, ink);
        p.setPen(ink);
        p.drawText(QRect(left + iconSize + gap, 0, width() - left - iconSize - gap, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    QString icon_;
};

}  // namespace

void setUpChoice(QAbstractButton* button, const QString& objectName, const QString& label,
                 int pixelSize) {
    button->setObjectName(objectName);
    button->setText(label);
    button->setAccessibleName(label);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    // Starts from the button's own font so that the family is kept and just size and weight
    // change. The size hints measure with this font.
    QFont f = button->font();
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::DemiBold);
    button->setFont(f);
}

ChoiceChip::ChoiceChip(const QString& objectName, const QString& label, QWidget* parent)
    : QAbstractButton(parent) {
    setUpChoice(this, objectName, label, 14);
    // Chips under the same parent do not uncheck each other, and a second click unchecks a chosen
    // one. A row that wants a single choice has to arrange that itself.
    setAutoExclusive(false);
}

QSize ChoiceChip::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 32, 36};
}

void ChoiceChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = accentColor();
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(isChecked() ? QPen(accent, 1) : QPen(lineColor(), 1));
    p.setBrush(isChecked() ? accent : cardColor());
    // A radius of half the height makes the ends half circles: a 36 px chip has a 35 px pill and a
    // radius of 17.5. The focus ring below sits 3 px further in and takes 3 off the radius, so its
    // ends stay concentric.
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    if (hasFocus()) {
        p.setPen(QPen(isChecked() ? QColor(Qt::white) : accent, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pill.adjusted(3, 3, -3, -3), pill.height() / 2 - 3,
                          pill.height() / 2 - 3);
    }
    p.setPen(isChecked() ? QColor(Qt::white) : textColor());
    p.drawText(rect(), Qt::AlignCenter, text());
}

SegmentedControl::SegmentedControl(const QString& objectName, const QList<Segment>& segments,
                                   QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    setObjectName(objectName);
    group_->setExclusive(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int i = 0; i < segments.size(); ++i) {
        auto* button = new SegmentButton(segments[i], this);
        // The id is the position in `segments`, which is what lets chosen(), segment() and
        // chosenChanged all speak in list indices.
        group_->addButton(button, i);
        row->addWidget(button);
    }
    // Done before the connect below, so the initial choice is not announced. With no segments
    // nothing is checked and chosen() gives -1.
    if (!segments.isEmpty()) group_->button(0)->setChecked(true);
    // A segment can be chosen by a click, by Space or an arrow key, and by an assistive tool's
    // press or toggle; each ends in the segment being checked, so that is what tells.
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Moving from segment 0 to 2 toggles two buttons, 0 off and 2 on; the test for `checked`
        // lets just the second through, so one signal with 2 goes out.
        if (checked && !settingChosen_) Q_EMIT chosenChanged(id);
    });
}

void SegmentedControl::setChosen(int index) {
    QAbstractButton* b = group_->button(index);
    // An index without a segment, such as -1, leaves the present choice as it is.
    if (!b) return;
    // setChecked runs the idToggled handler before it returns, so the flag needs to be up just for
    // this call. It must come down again, or later choices by the person would stay silent.
    settingChosen_ = true;
    b->setChecked(true);
    settingChosen_ = false;
}

int SegmentedControl::chosen() const {
    return group_->checkedId();
}

QAbstractButton* SegmentedControl::segment(int index) const {
    return group_->button(index);
}

PersonChip::PersonChip(const QJsonObject& person, QWidget* parent) : QAbstractButton(parent) {
    setUpChoice(this,
                QStringLiteral("tipPerson-") + QString::number(intOf(person, QStringLiteral("id"))),
                textOf(person, QStringLiteral("name")), 14);
    auto* avatar = new PersonAvatar(person, kAvatarRadius, this);
    // The avatar lies on top of the chip; this lets a press on the picture land on the chip
    // itself.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatar->setFixedSize(2 * kAvatarRadius, 2 * kAvatarRadius);
    // Centres the avatar vertically: (46 - 28) / 2 = 9 px from the top. The 8 px on the left is
    // counted again in paintEvent, where the text begins.
    avatar->move(8, (sizeHint().height() - 2 * kAvatarRadius) / 2);
}

QSize PersonChip::sizeHint() const {
    // paintEvent spends 8 px before the avatar, 10 after it and 12 at the right end, 30 in all; 34
    // leaves 4 px spare, so a name is not cut short at the hinted width.
    return {fontMetrics().horizontalAdvance(text()) + 2 * kAvatarRadius + 34, 46};
}

void PersonChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = accentColor();
    const qreal border = isChecked() ? 2 : 1;
    // Half the pen width on each side keeps the whole stroke inside the widget: 1 px for the
    // chosen border of 2, 0.5 px for the plain one.
    const QRectF pill = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    p.setPen(QPen(isChecked() ? accent : lineColor(), border));
    p.setBrush(isChecked() ? colorWithOpacity(accent, 0.14) : cardColor());
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    if (hasFocus()) {
        p.setPen(QPen(accent, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pill.adjusted(3, 3, -3, -3), pill.height() / 2 - 3,
                          pill.height() / 2 - 3);
    }
    p.setPen(textColor());
    const int left = 8 + 2 * kAvatarRadius + 10;
    // The text starts at 8 + 28 + 10 = 46, so a chip 150 px wide has 150 - 46 - 12 = 92 px for the
    // name; a longer one ends in an ellipsis.
    p.drawText(QRect(left, 0, width() - left - 12, height()), Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text(), Qt::ElideRight, width() - left - 12));
}

}  // namespace zamo
