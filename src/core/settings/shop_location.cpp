/*
 * Carries a shop's address between JSON and an editable form, and formats its GPS pin for display
 * and for a map link. A stored object becomes a ShopLocation, which seeds a ShopLocationForm;
 * result() turns the edited fields back into an object with the same keys. The city and subcity
 * lists come separately through applyPlaces(), so the form also works before it has them. Whether
 * the current city has a subcity list then decides which of the two subcity fields is saved.
 */
#include "core/settings/shop_location.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QUrlQuery>
#include <cmath>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"

namespace zamo {

namespace {

QList<Place> placesOf(const QJsonValue& list) {
    QList<Place> out;
    for (const QJsonValue& v : list.toArray()) {
        const QJsonObject o = v.toObject();
        out << Place{textOf(o, QStringLiteral("key")), textOf(o, QStringLiteral("en")),
                     textOf(o, QStringLiteral("am"))};
    }
    return out;
}

// Missing, null and non-numeric values all give nullopt, so a real coordinate of 0 stays distinct
// from no coordinate.
std::optional<double> numberAt(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (!v.isDouble()) return std::nullopt;
    return v.toDouble();
}

QJsonValue orNull(std::optional<double> v) {
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

}  // namespace

QString Place::name() const {
    return isAmharic() ? am : en;
}

Places Places::fromJson(const QJsonObject& reply) {
    Places p;
    p.cities_ = placesOf(reply.value(QStringLiteral("cities")));
    const QJsonObject subs = reply.value(QStringLiteral("subcities")).toObject();
    for (auto it = subs.begin(); it != subs.end(); ++it) {
        const QList<Place> list = placesOf(it.value());
        // A city with an empty list gets no entry, the same as a city the reply does not mention.
        if (!list.isEmpty()) p.subcities_.insert(it.key(), list);
    }
    return p;
}

bool Places::hasCity(const QString& key) const {
    return std::any_of(cities_.begin(), cities_.end(),
                       [&](const Place& c) { return c.key == key; });
}

ShopLocation ShopLocation::fromJson(const QJsonObject& stored) {
    ShopLocation l;
    const QJsonValue city = stored.value(QStringLiteral("city"));
    // A value that is not a string leaves the member's initial value in place; an empty string
    // does replace it.
    if (city.isString()) l.city = city.toString();
    const QJsonValue sub = stored.value(QStringLiteral("subcity"));
    if (sub.isString()) l.subcity = sub.toString();
    l.woreda = textOf(stored, QStringLiteral("woreda"));
    l.area = textOf(stored, QStringLiteral("area"));
    l.landmark = textOf(stored, QStringLiteral("landmark"));
    l.details = textOf(stored, QStringLiteral("details"));
    l.lat = numberAt(stored, QStringLiteral("lat"));
    l.lng = numberAt(stored, QStringLiteral("lng"));
    l.accuracy = numberAt(stored, QStringLiteral("accuracy"));
    return l;
}

// Rounds to whole metres, so 12.5 shows as 13; an unknown accuracy shows as 0.
QString pinAddedLine(std::optional<double> accuracy) {
    const qint64 metres = accuracy ? qint64(std::llround(*accuracy)) : 0;
    return zamo::tr("GPS location added (±{m} m)", {{"m", metres}});
}

QUrl mapSearchUrl(double lat, double lng) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral(ZAMO_MAP_HOST));
    url.setPath(QStringLiteral("/maps/search/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("api"), QStringLiteral("1"));
    // Fixed notation keeps exponents out of the link: 0.00001 stays so instead of becoming 1e-05.
    // The shortest form adds no digits beyond those needed to read the same double back.
    query.addQueryItem(QStringLiteral("query"),
                       QString::number(lat, 'f', QLocale::FloatingPointShortest) +
                           QLatin1Char(',') +
                           QString::number(lng, 'f', QLocale::FloatingPointShortest));
    url.setQuery(query);
    return url;
}

void GpsPin::setPin(const DevicePosition& position) {
    lat = roundCoordinate(position.latitude);
    lng = roundCoordinate(position.longitude);
    accuracy = position.accuracy;
}

// The stored subcity seeds both the picked key and the typed text, because it is not yet known
// which one the city will use. An empty one counts as nothing picked.
ShopLocationForm::ShopLocationForm(const ShopLocation& start)
    : GpsPin(start),
      cityKey(start.city),
      subcityKey(start.subcity && !start.subcity->isEmpty() ? start.subcity : std::nullopt),
      typedSubcity(start.subcity.value_or(QString())),
      woreda(start.woreda),
      area(start.area),
      landmark(start.landmark),
      details(start.details) {}

void ShopLocationForm::applyPlaces(Places places) {
    places_ = std::move(places);
    // A city outside the list moves to the free-text field, so result() still returns its name,
    // not the marker key.
    if (!places_->hasCity(cityKey)) {
        otherCity = cityKey;
        cityKey = QString::fromLatin1(otherCityKey);
    }
}

void ShopLocationForm::pickCity(const QString& key) {
    cityKey = key.isEmpty() ? QString::fromLatin1(defaultCityKey) : key;
    // The picked subcity belonged to the previous city's list.
    subcityKey.reset();
}

bool ShopLocationForm::cityHasSubcityList() const {
    return places_ && places_->hasSubcities(cityKey);
}

// Either a landmark or a pin is enough; a landmark of spaces alone counts as missing. Nullopt
// means there is nothing to object to.
std::optional<QString> ShopLocationForm::saveProblem() const {
    if (landmark.trimmed().isEmpty() && !hasPin())
        return zamo::tr("Add a landmark near the shop, or the GPS location.");
    return std::nullopt;
}

QJsonObject ShopLocationForm::result() const {
    const QString city = cityKey == QLatin1String(otherCityKey) ? otherCity.trimmed() : cityKey;
    // Until the lists arrive this takes the typed text, which still holds the stored subcity, so
    // an early save does not lose it.
    const QString subcity =
        cityHasSubcityList() ? subcityKey.value_or(QString()) : typedSubcity.trimmed();
    return QJsonObject{{"city", city},
                       {"subcity", subcity},
                       {"woreda", woreda.trimmed()},
                       {"area", area.trimmed()},
                       {"landmark", landmark.trimmed()},
                       {"details", details.trimmed()},
                       {"lat", orNull(lat)},
                       {"lng", orNull(lng)},
                       {"accuracy", orNull(accuracy)}};
}

}  // namespace zamo
