#pragma once

#include <QWidget>

namespace zamo {

class LogoMark;
class OperatorEntrance;
class ThemeLabel;

// The logo (64, in the operator entrance), the app name and the tagline, in a
// centred column. Neither line is translated: they read the same in both
// languages.
class BrandHeader : public QWidget {
    Q_OBJECT
public:
    explicit BrandHeader(QWidget* parent = nullptr);
    OperatorEntrance* entrance() const { return entrance_; }
    LogoMark* logo() const { return logo_; }
    ThemeLabel* nameLabel() const { return name_; }
    ThemeLabel* taglineLabel() const { return tagline_; }

private:
    LogoMark* logo_;
    OperatorEntrance* entrance_;
    ThemeLabel* name_;
    ThemeLabel* tagline_;
};

}  // namespace zamo
