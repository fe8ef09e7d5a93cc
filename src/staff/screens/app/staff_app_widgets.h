#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace zamo {

class AppCard;
class ThemeLabel;

// Five stars in the palette's highlight colour, the first `filled` of them filled.
class StarRow : public QWidget {
    Q_OBJECT
public:
    StarRow(int filled, int size = 18, QWidget* parent = nullptr);
    int filled() const { return filled_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int filled_;
    int size_;
};

// A thin line in the theme's line colour, between rows of a card.
QWidget* thinLine();
// A card holding a column, for the tabs' sections; `column` receives its layout.
AppCard* columnCard(const QString& objectName, QVBoxLayout** column, int spacing = 8);
// One row of a list card: an optional leading widget, a title over an optional subtitle, and
// an optional trailing widget.
QWidget* listRow(QWidget* leading, const QString& title, const QString& subtitle, QWidget* trailing,
                 std::function<QColor()> subtitleColor = {});
// A label that says "Refresh" to the keyboard and to screen readers, at the top of a tab: the
// desktop's pull-to-refresh.
QWidget* refreshButton(const QString& objectName, std::function<void()> refresh);

}  // namespace zamo
