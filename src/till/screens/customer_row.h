#pragma once

#include <QJsonObject>
#include <functional>
#include <optional>

class QWidget;

namespace zamo {

// The row that attaches a customer: without one an add icon, "Customer (optional)" and a
// chevron; with one their initials, their name and a button that takes them off. A press on
// the row runs `choose` (none: the row only shows the customer it has).
QWidget* customerRowCard(const std::optional<QJsonObject>& customer, std::function<void()> choose,
                         std::function<void()> clear);

}  // namespace zamo
