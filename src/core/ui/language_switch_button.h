#pragma once

#include <QPushButton>

namespace zamo {

// Shows the other language's own name and switches to it; the app then builds
// itself afresh in that language.
class LanguageSwitchButton : public QPushButton {
    Q_OBJECT
public:
    explicit LanguageSwitchButton(QWidget* parent = nullptr);
};

}  // namespace zamo
