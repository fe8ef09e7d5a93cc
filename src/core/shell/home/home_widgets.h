#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/shell/home/home_tabs.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

// The pieces the home shell is drawn with: its navigation (bottom bar or
// rail), its top bar, its banners, its alert bars and the frame of a pushed
// section page.
namespace zamo {

class ThemeLabel;

// A small red count over an icon's corner; nothing when count is 0.
void paintBadge(QPainter& painter, const QPointF& iconTopRight, int count);

// One destination of the navigation.
struct NavItem {
    HomeTab tab;
    QString label;  // translated
    QString icon;
    int badge = 0;
};

class NavButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { Bottom, RailUnder, RailBeside };
    NavButton(const NavItem& item, Look look, QWidget* parent = nullptr);
    void setItem(const NavItem& item);
    const NavItem& item() const { return item_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NavItem item_;
    Look look_;
};

// The tabs as a bottom bar (narrow windows) or a rail at the left.
class HomeNavBar : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Bottom, Rail };
    explicit HomeNavBar(Kind kind, QWidget* parent = nullptr);

    void setItems(const QList<NavItem>& items);
    void setSelected(int index);
    // Labels beside the icons (the extended rail of wide windows).
    void setExtended(bool extended);
    bool extended() const { return extended_; }
    QList<NavButton*> buttons() const { return buttons_; }

Q_SIGNALS:
    void tabChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    Kind kind_;
    bool extended_ = false;
    QList<NavItem> items_;
    QList<NavButton*> buttons_;
    int selected_ = 0;
};

// An icon-only button of the top bar, with a count badge.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(const QString& icon, const QString& tooltip, QWidget* parent = nullptr);
    void setBadge(int count);
    void setIconColor(std::function<QColor()> color) { color_ = std::move(color); }
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    int badge_ = 0;
    std::function<QColor()> color_;
};

// The shop's name with its business type's icon; a tap opens the switcher
// when it is offered.
class ShopTitleButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ShopTitleButton(QWidget* parent = nullptr);
    void setShop(const QString& name, const QString& glyph, bool switchable);
    QString shownName() const { return name_; }
    bool switchable() const { return switchable_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QString glyph_;
    bool switchable_ = false;
};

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

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor background_;
    QHBoxLayout* row_;
    ThemeLabel* label_;
    bool tappable_ = false;
};

// One alert bar at a time over the bottom of the shell: coloured, white text,
// an "Open" button; a bar that comes while one is shown waits for it.
class AlertBarHost : public QWidget {
    Q_OBJECT
public:
    struct Bar {
        QString text;
        QColor background;
        int durationMs;
        std::function<void()> open;
    };
    explicit AlertBarHost(QWidget* parent);
    void post(Bar bar);
    bool showing() const { return current_.has_value(); }
    QString currentText() const { return current_ ? current_->text : QString(); }
    QColor currentBackground() const { return current_ ? current_->background : QColor(); }
    int currentDurationMs() const { return current_ ? current_->durationMs : 0; }
    int queuedCount() const { return int(queue_.size()); }
    QPushButton* openButton() const { return open_; }
    // Follows the shell's size.
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showNext();
    void dismiss();
    std::optional<Bar> current_;
    QList<Bar> queue_;
    QLabel* label_;
    QPushButton* open_;
    QTimer timer_;
};

// A pushed page with a title bar and a back button over its content.
class SectionPage : public QWidget {
    Q_OBJECT
public:
    SectionPage(const QString& title, QWidget* content, QWidget* parent = nullptr);
    QString title() const { return title_; }
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QPointer<QWidget> content_;
};

}  // namespace zamo
