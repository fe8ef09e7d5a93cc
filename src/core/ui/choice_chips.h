#pragma once

#include <QAbstractButton>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;

namespace zamo {

// What every chip and segment of the till is: a named, checkable control that takes the
// keyboard, with its label as its accessible name, in semi-bold type of `pixelSize`.
void setUpChoice(QAbstractButton* button, const QString& objectName, const QString& label,
                 int pixelSize);

// A row of segments of which exactly one is chosen; `chosenChanged` tells when the person
// chooses another, by mouse, keys or an accessible action alike (not after setChosen).
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QString objectName;
        QString label;
        QString icon;  // one of the line icons, or empty
    };
    explicit SegmentedControl(const QString& objectName, const QList<Segment>& segments,
                              QWidget* parent = nullptr);

    void setChosen(int index);
    int chosen() const;
    QAbstractButton* segment(int index) const;

Q_SIGNALS:
    void chosenChanged(int index);

private:
    QButtonGroup* group_;
    bool settingChosen_ = false;
};

// A chip of a row of choices (a category, a period, a filter): a pill, filled with the accent
// while chosen.
class ChoiceChip : public QAbstractButton {
    Q_OBJECT
public:
    ChoiceChip(const QString& objectName, const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A person to choose as a pill: the avatar and the name; outlined in the accent while chosen.
class PersonChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit PersonChip(const QJsonObject& person, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zamo
