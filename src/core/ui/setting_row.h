#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <functional>

namespace zamo {

class ThemeLabel;

// One row of a settings list: an icon, a title over an optional subtitle, and an optional
// trailing part (a chevron, a switch, a button). A tappable row is a button to the keyboard
// and to screen readers; one without an action only shows its values.
class SettingRow : public QAbstractButton {
    Q_OBJECT
public:
    SettingRow(const QString& objectName, const QString& icon, const QString& title,
               const QString& subtitle = {}, QWidget* parent = nullptr);

    void setIconName(const QString& icon, std::function<QColor()> color = {});
    // A character of the app's fonts in place of a line icon (a business type's).
    void setGlyph(const QString& glyph, QColor color);
    void setSubtitle(const QString& subtitle);
    QString subtitle() const { return subtitle_; }
    void setTitleStyle(std::function<QColor()> color, int weight);
    void setSubtitleStyle(std::function<QColor()> color, int weight);
    void setTrailing(QWidget* trailing);
    void setChevron();
    // Runs on each tap (also Space and Enter); without one the row takes no focus.
    void setOnTap(std::function<void()> action);
    bool isTappable() const { return bool(action_); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    QString icon_;
    QString glyph_;
    QColor glyphColor_;
    std::function<QColor()> iconColor_;
    QString subtitle_;
    ThemeLabel* title_;
    ThemeLabel* sub_;
    QWidget* trailing_ = nullptr;
    std::function<void()> action_;
};

}  // namespace zamo
