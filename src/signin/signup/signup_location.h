#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/platform/location_source.h"
#include "core/settings/shop_location.h"

namespace zamo {

// The sign-up form's place of the new business, owned by the wizard and edited by its
// location field: a smaller twin of the shop location (no woreda, no building details).
struct SignupLocationValue : GpsPin {
    QString city = QString::fromLatin1(defaultCityKey);
    std::optional<QString> subcityKey;
    QString area;
    QString landmark;
    QString typedSubcity;
    QString otherCity;

    // Picking a city (an empty pick is addis_ababa) drops the sub city key.
    void pickCity(const QString& key);
};

// The `location` of the sign-up bodies: only the keys that hold something.
QJsonObject signupLocationJson(const SignupLocationValue& value);

// What the wizard refuses before it goes on, or none.
std::optional<QString> signupLocationProblem(const SignupLocationValue& value);

}  // namespace zamo
