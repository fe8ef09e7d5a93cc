#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "staff/team/team_setup.h"

namespace zamo {

// What the staff editor holds, first filled from the person it was opened with (or empty for
// a new person). The PIN lives here only while the editor is open.
struct StaffDraft {
    std::optional<Employee> person;  // none: a new person
    QString name;
    QString phone;
    QString commission;
    QString role;
    bool worksHere = true;
    bool staffApp = true;
    QString pin;

    bool isNewPerson() const { return !person.has_value(); }
};
StaffDraft staffDraftFor(const std::optional<Employee>& person);

// The first thing wrong with the draft, in the order the editor checks ("Enter a name",
// "Commission must be 0 to 100", "PIN must be 4 digits"); none when it may be saved.
std::optional<QString> staffDraftProblem(const StaffDraft& draft);
// The body of POST /employees: the role, a null phone when empty, no `pin` when none is typed.
QJsonObject newEmployeeBody(const StaffDraft& draft);
// The body of PATCH /employees/{id}: never the role; an emptied phone as an empty text; a
// `new_pin` only when one is typed.
QJsonObject employeeChangesBody(const StaffDraft& draft);

// The own-app switch's subtitle for the phone as typed.
QString staffAppSubtitle(const QString& phone);
// What a delete did: the person gone, or turned off because they have sales.
QString deleteOutcomeText(const QString& name, bool deleted);

}  // namespace zamo
