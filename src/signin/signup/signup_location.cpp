/*
 * Turns the place entered at sign-up into the JSON of the request and names what is still missing
 * from it.
 */
#include "signin/signup/signup_location.h"

#include "core/i18n/translate.h"

namespace zamo {

void SignupLocationValue::pickCity(const QString& key) {
    city = key.isEmpty() ? QString::fromLatin1(defaultCityKey) : key;
    // The key belongs to the city picked before; a typed sub city stays.
    subcityKey.reset();
}

QJsonObject signupLocationJson(const SignupLocationValue& v) {
    QJsonObject out;
    // For the "other" city the trimmed name is sent in place of the key.
    out.insert(QStringLiteral("city"),
               v.city == QLatin1String(otherCityKey) ? v.otherCity.trimmed() : v.city);
    // A picked sub city wins over a typed one, which is sent only without a key.
    if (v.subcityKey && !v.subcityKey->isEmpty())
        out.insert(QStringLiteral("subcity"), *v.subcityKey);
    else if (!v.typedSubcity.trimmed().isEmpty())
        out.insert(QStringLiteral("subcity"), v.typedSubcity.trimmed());
    if (!v.area.trimmed().isEmpty()) out.insert(QStringLiteral("area"), v.area.trimmed());
    if (!v.landmark.trimmed().isEmpty())
        out.insert(QStringLiteral("landmark"), v.landmark.trimmed());
    if (v.lat) out.insert(QStringLiteral("lat"), *v.lat);
    if (v.lng) out.insert(QStringLiteral("lng"), *v.lng);
    if (v.accuracy) out.insert(QStringLiteral("accuracy"), *v.accuracy);
    return out;
}

std::optional<QString> signupLocationProblem(const SignupLocationValue& v) {
    if (v.city == QLatin1String(otherCityKey) && v.otherCity.trimmed().isEmpty())
        return zamo::tr("Which city?");
    // One of the three is enough: a pin alone passes with both texts blank.
    if (v.area.trimmed().isEmpty() && v.landmark.trimmed().isEmpty() && !v.lat)
        return zamo::tr("Write the area or a landmark near your business");
    return std::nullopt;
}

}  // namespace zamo
