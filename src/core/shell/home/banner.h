#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QPushButton;

namespace zamo {

class ThemeLabel;

// A strip above the content: an icon, a text, and what it offers.
class Banner : public QWidget {
    Q_OBJECT
public:
    Banner(const QString& icon, const QColor& iconColor, const QColor& background,
           const QString& text, QWidget* parent = nullptr);
    // A tonal button at the end ("Done", "End").
    QPushButton* addButton(const QString& text, const QString& objectName);
    // A small icon button at the end (the update banner's close).
    QAbstractButton* addIconButton(const QString& icon, const QString& tooltip,
                                   const QString& objectName);
    // The whole strip reacts to taps.
    void setOnTap(std::function<void()> action);
    void setText(const QString& text);
    QString text() const;
    QColor background() const { return background_; }
    bool isTappable() const { return tappable_; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor background_;
    QHBoxLayout* row_;
    ThemeLabel* label_;
    bool tappable_ = false;
};

}  // namespace zamo
