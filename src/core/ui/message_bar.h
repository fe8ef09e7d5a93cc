#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <exception>

#include "core/state/message_bar_item.h"

class QPushButton;

namespace zamo {

class ApiError;

// How long a message bar stays on screen unless a test or the bar says otherwise.
inline constexpr int messageBarDurationMs = 4000;

// The strip's colour of a tone; invalid for none.
QColor messageBarToneColor(MessageBarTone tone);

// One bar: the text on a rounded strip, the error colour for errors or the
// colour of the item's tone, and the item's button when it has one.
class MessageBar : public QWidget {
    Q_OBJECT
public:
    // An invalid `background`: the colour of the item's tone or kind.
    explicit MessageBar(const MessageBarItem& item, QWidget* parent = nullptr,
                        const QColor& background = {});
    QString text() const { return text_; }
    MessageBarKind kind() const { return kind_; }
    // The strip's colour as drawn.
    QColor background() const;
    // The item's button; none without an action text.
    QPushButton* actionButton() const { return action_; }
    // The height the text needs at `width`.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

Q_SIGNALS:
    void actionClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int textWidth(int width) const;

    QString text_;
    MessageBarKind kind_;
    QColor colour_;
    QPushButton* action_ = nullptr;
};

// Shows message bars over the bottom centre of a window, one at a time: a bar
// asked for while another is shown waits for it to go.
class MessageBarHost : public QObject {
    Q_OBJECT
public:
    // Lives on `surface` (a window) and goes with it.
    explicit MessageBarHost(QWidget* surface);

    // The nearest host above `context`, or a new one on its window; none
    // without a context.
    static MessageBarHost* of(QWidget* context);
    // The host found the same way, without making one.
    static MessageBarHost* existing(QWidget* context);

    void post(const QString& text, MessageBarKind kind);
    void post(MessageBarItem item);
    // A bar of a colour no tone names, as the shell's alerts have.
    void post(MessageBarItem item, const QColor& background);

    MessageBar* currentBar() const { return bar_; }
    int queuedCount() const { return int(queue_.size()); }
    // How long each bar stays that does not say; the default below unless a test shortens it.
    int durationMs() const { return durationMs_; }
    void setDurationMs(int ms) { durationMs_ = ms; }
    // What hosts made from now on start with; the constant above unless a test
    // shortens it before the first bar.
    static void setDefaultDuration(std::chrono::milliseconds duration);
    static std::chrono::milliseconds defaultDuration();
    // The room kept free under the bars (the shell keeps its bottom bar clear).
    void setBottomGap(int px);
    // The time the shown bar was given (its timer's interval).
    int shownForMs() const { return timer_.interval(); }
    QWidget* surface() const { return surface_; }

Q_SIGNALS:
    void barShown(const QString& text);
    void barHidden(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNext();
    void runAction();
    void hideCurrent();
    void place();

    QPointer<QWidget> surface_;
    QPointer<MessageBar> bar_;
    struct Queued {
        MessageBarItem item;
        QColor background;
    };
    QList<Queued> queue_;
    std::function<void()> currentAction_;
    QTimer timer_;
    int durationMs_;
    int bottomGap_;
};

// A plain bar for confirmations ("Copied"); callers translate their texts.
void showMessageBar(QWidget* context, const QString& text);

// The error bar: the text shown as given, not translated again, on the
// theme's error colour.
void showErrorSnack(QWidget* context, const QString& text);
// The server's message (or the "cannot reach" text) unchanged.
void showErrorSnack(QWidget* context, const ApiError& error);
// Any other failure as a sentence a person can act on (see failureText).
void showErrorSnack(QWidget* context, const std::exception& error);

}  // namespace zamo
