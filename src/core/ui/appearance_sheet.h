#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <QDialog>
#include <QList>

class QButtonGroup;

namespace zamo {

struct ColorPalette;
class SettingRow;
class ThemeLabel;

// The mode word of the Appearance row: "Day" for light, "Night" for dark, "Automatic" for any
// other mode text.
QString themeModeWord(const QString& mode);

// One palette to choose: its swatch and name, a thick border and a check when chosen.
class PaletteTile : public QAbstractButton {
    Q_OBJECT
public:
    PaletteTile(const ColorPalette& palette, QWidget* parent = nullptr);
    QString key() const { return key_; }
    bool chosen() const;
    QSize sizeHint() const override { return {168, 58}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
};

// The theme mode (Automatic, Day, Night) and the six palettes. Every choice is saved at once
// and the sheet stays open until it is closed.
class AppearanceSheet : public QDialog {
    Q_OBJECT
public:
    explicit AppearanceSheet(QWidget* parent = nullptr);
    QList<PaletteTile*> tiles() const { return tiles_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> save(std::optional<QString> palette, std::optional<QString> mode);
    void render();

    QButtonGroup* modes_;
    QList<PaletteTile*> tiles_;
};

QCoro::Task<> openAppearanceSheet(QWidget* context);

// The Appearance row of a settings list: sun or moon, the mode and the palette's name, a
// small round of the brand gradient; a tap opens the sheet.
class AppearanceTile : public QWidget {
    Q_OBJECT
public:
    explicit AppearanceTile(QWidget* parent = nullptr);
    SettingRow* row() const { return row_; }

private:
    void render();
    SettingRow* row_;
};

}  // namespace zamo
