#pragma once

#include <QString>
#include <functional>

class QHBoxLayout;

namespace zamo {

class IconButton;
class ThemeLabel;

// The row over a month's page: "‹" the month before, the month's title, "›" the month after.
// Objects are named after `namePrefix` ("payMonth" gives payMonthBack, payMonthTitle,
// payMonthForward); `step` gets -1 or +1.
struct MonthStepBar {
    QHBoxLayout* layout = nullptr;
    IconButton* back = nullptr;
    ThemeLabel* title = nullptr;
    IconButton* forward = nullptr;
};

MonthStepBar monthStepBar(const QString& namePrefix, int titlePx, std::function<void(int)> step);

}  // namespace zamo
