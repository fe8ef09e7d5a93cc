#pragma once

#include <QJsonObject>

#include "core/ui/app_card.h"

namespace zamo {

// One person of the reports' staff analysis: rank, income and its change, share of the
// business's income, sales figures, tips and commission, best day and busiest hour, what they
// sold most and their days away. Shows what the server worked out.
class StaffAnalysisCard : public AppCard {
    Q_OBJECT
public:
    explicit StaffAnalysisCard(const QJsonObject& entry, QWidget* parent = nullptr);
};

}  // namespace zamo
