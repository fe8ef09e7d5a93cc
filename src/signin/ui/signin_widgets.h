#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/ui/theme_label.h"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace zamo {

// A small turning arc for "working on it".
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int size = 36, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* timer_;
    int angle_ = 0;
};

// A one-line field with its label as placeholder and accessible name, an icon in front
// (from the sign-in icons, or none) and its text hidden for secrets.
QLineEdit* signinField(const QString& objectName, const QString& label, const QString& icon,
                       bool secret = false, QWidget* parent = nullptr);

// A named, word-wrapped label in a theme colour, of `px` pixels and `weight`.
ThemeLabel* signinLabel(const QString& objectName, const QString& text, ThemeLabel::ColorFn color,
                        int px, int weight);

// A push button of one of the theme's kinds ("primary", "secondary", "text"), named, with its
// text as accessible name; the non-primary kinds get the type size the primary one has.
QPushButton* signinButton(const QString& objectName, const QString& text, const char* kind,
                          QWidget* parent = nullptr);

// The icon-only "Back" button at the top left of a sign-in screen; the caller connects it.
QPushButton* signinBackButton(const QString& objectName, QWidget* parent = nullptr);

// A rounded box tinted with the accent colour: an icon at the top left and `text` beside it.
QFrame* signinNoticeBox(const QString& objectName, const QString& icon, QWidget* text);

// A label in the error colour for the line under a form; hidden while empty.
QLabel* errorLine(const QString& objectName, QWidget* parent = nullptr);
void setErrorLine(QLabel* line, const std::optional<QString>& text);

// "Good morning" before 12, "Good evening" after 17, else "Good afternoon".
QString greetingForHour(int hour);
QString greetingForNow();

// After a login: the home shell in place of every page, or, while no home shell exists in
// this build, the page that shows who is signed in.
void openSignedInHome(QWidget* from);

}  // namespace zamo
