#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPixmap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "accessibility_walk.h"
#include "core/theme/theme_controller.h"

namespace zamo::test {

// One text a widget shows or speaks, with the font it is drawn in.
struct ShownText {
    QString text;
    QFont font;
    QString owner;  // the object name of the widget or action, for the log
    bool visible = true;
};

// What the widget and everything under it show: label and button texts, the placeholders of
// fields, menu entries, and the accessible names and tooltips, which carry the texts of tiles
// and icon buttons that paint their words themselves.
inline QList<ShownText> shownTexts(QWidget* root) {
    QList<ShownText> out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        const bool visible = w == root || w->isVisibleTo(root);
        auto add = [&](const QString& text) {
            if (!text.trimmed().isEmpty())
                out << ShownText{text, w->font(), w->objectName(), visible};
        };
        if (auto* label = qobject_cast<QLabel*>(w)) add(label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) add(button->text());
        if (auto* field = qobject_cast<QLineEdit*>(w)) add(field->placeholderText());
        add(w->accessibleName());
        add(w->toolTip());
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            for (QAction* a : menu->actions())
                if (!a->text().isEmpty())
                    out << ShownText{a->text(), menu->font(), a->objectName(), true};
        }
    }
    return out;
}

inline bool isEthiopic(QChar c) {
    return c.unicode() >= 0x1200 && c.unicode() <= 0x139F;
}

// The Ethiopic letters among the texts that their font cannot draw (they would show as boxes).
inline QString missingGlyphs(QWidget* root) {
    QString missing;
    for (const ShownText& t : shownTexts(root)) {
        const QFontMetrics metrics(t.font);
        for (QChar c : t.text)
            if (isEthiopic(c) && !metrics.inFont(c) && !missing.contains(c)) missing += c;
    }
    return missing;
}

// Visible texts with Latin words and not one Ethiopic letter, leaving out the ones the test put
// there as data (names, phone numbers): what may be English left on an Amharic screen.
inline QStringList latinOnlyTexts(QWidget* root, const QStringList& data = {}) {
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    QStringList out;
    for (const ShownText& t : shownTexts(root)) {
        if (!t.visible || data.contains(t.text) || out.contains(t.text)) continue;
        if (std::any_of(t.text.begin(), t.text.end(), isEthiopic)) continue;
        if (t.text.contains(latinWord)) out << t.text;
    }
    return out;
}

// Where the pictures go: ZAMO_SCREENSHOT_DIR, or nowhere when it is not set, so a plain test
// run only renders.
inline QString screenshotDir() {
    return qEnvironmentVariable("ZAMO_SCREENSHOT_DIR");
}

// With a folder set, saves the picture there as <name>.png; fails the test when it cannot.
inline void writeShot(const QPixmap& picture, const QString& name) {
    const QString dir = screenshotDir();
    if (dir.isEmpty()) return;
    QVERIFY(QDir().mkpath(dir));
    const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    QVERIFY2(picture.save(file), qPrintable(file));
    qInfo("wrote %s", qPrintable(file));
}

// Renders the widget and checks what a screen reader meets on it.
inline void checkedShot(QWidget* widget, const QString& name) {
    const QPixmap picture = widget->grab();
    QVERIFY2(!picture.isNull() && !picture.size().isEmpty(), qPrintable(name));
    const QStringList problems = accessibilityProblems(widget);
    QVERIFY2(problems.isEmpty(),
             qPrintable(name + QStringLiteral(": ") + problems.join(QStringLiteral("; "))));
    writeShot(picture, name);
}

// The app as it is after the owner switches between day and night with the screen open:
// everything restyled and told, as the root does.
inline void switchTheme(const QString& mode) {
    ThemeController::instance().setMode(mode);
    applyAppTheme();
    Q_EMIT ThemeController::instance().changed();
    for (QWidget* w : QApplication::allWidgets()) w->update();
}

// Renders the widget as it is on screen, then once more after a switch to the other of day
// and night (<name>-dark.png, or <name>-light.png for a screen rendered dark); both pass the
// accessibility walk. With a folder set, saves them there. On an Amharic screen it also logs
// what looks like English left on it, for the person who reads the pictures.
inline void saveShot(QWidget* widget, const QString& name, const QStringList& data = {}) {
    checkedShot(widget, name);
    if (QTest::currentTestFailed()) return;
    if (name.endsWith(QLatin1String("-am"))) {
        const QStringList latin = latinOnlyTexts(widget, data);
        if (!latin.isEmpty())
            qInfo("%s: texts without Amharic: %s", qPrintable(name),
                  qPrintable(latin.join(QStringLiteral(" | "))));
    }
    const QString mode = ThemeController::instance().mode();
    const bool dark = isDarkTheme();
    switchTheme(dark ? QStringLiteral("light") : QStringLiteral("dark"));
    checkedShot(widget, name + (dark ? QStringLiteral("-light") : QStringLiteral("-dark")));
    switchTheme(mode);
}

}  // namespace zamo::test
