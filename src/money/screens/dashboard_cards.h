#pragma once

#include <QJsonObject>
#include <QWidget>
#include <functional>

#include "core/state/app_section.h"

class QVBoxLayout;

namespace zamo {

// Where the dashboard's taps lead, and whether a section is there to lead to: a tile, alert,
// step or row whose section is not built shows without a chevron and does nothing.
struct SectionLinks {
    std::function<bool(AppSection)> available;
    std::function<void(AppSection)> open;
};

// The cards of the owner's dashboard, each built from the dashboard reply.
// The greeting, today's income counting up with its change against yesterday, the sales,
// tips and average of today, on the brand gradient.
QWidget* todayCard(const QJsonObject& reply, const QString& ownerName, int hour);
// New sale, Scan, Book and ብድር.
QWidget* quickActionsRow(const SectionLinks& links);
// The alert cards in their order, each 10 px below the one above; none: nothing is added.
void addAlertCards(QVBoxLayout* column, const QJsonObject& reply, const SectionLinks& links);
// "Finish setting up" with its ring, or none when every step is done.
QWidget* setupChecklist(const QJsonObject& setup, const QString& itemsWord,
                        const SectionLinks& links);
// "This month" and "Busiest hour".
QWidget* statTilesRow(const QJsonObject& reply, int days);

// The unfolded part of "More details": money by type, top staff, best sellers, who works.
// openPerson: a top-staff row's person (none: the rows lead nowhere).
QWidget* moreDetailsContent(const QJsonObject& reply, const SectionLinks& links,
                            std::function<void(const QJsonObject&)> openPerson);

}  // namespace zamo
