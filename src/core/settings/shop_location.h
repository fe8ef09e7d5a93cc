#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

#include "core/platform/location_source.h"

namespace zamo {

// The city key a new location starts on, and the one that stands for a typed city.
inline constexpr char defaultCityKey[] = "addis_ababa";
inline constexpr char otherCityKey[] = "__other";

// One city or sub city of the server's list.
struct Place {
    QString key;
    QString en;
    QString am;
    // The name in the interface language.
    QString name() const;
};

// GET /public/places: the cities in the server's order and each city's sub cities. A city
// without an entry, or with an empty list, has no sub city list.
class Places {
public:
    static Places fromJson(const QJsonObject& reply);
    const QList<Place>& cities() const { return cities_; }
    bool hasCity(const QString& key) const;
    // Empty when the city has no list.
    QList<Place> subcitiesOf(const QString& city) const { return subcities_.value(city); }
    bool hasSubcities(const QString& city) const { return !subcities_.value(city).isEmpty(); }

private:
    QList<Place> cities_;
    QHash<QString, QList<Place>> subcities_;
};

// A GPS pin from the device: the coordinates rounded to 6 decimals, the accuracy in metres as
// the device reports it; all absent without a pin.
struct GpsPin {
    std::optional<double> lat;
    std::optional<double> lng;
    std::optional<double> accuracy;

    bool hasPin() const { return lat.has_value(); }
    void setPin(const DevicePosition& position);
    void removePin() { *this = GpsPin{}; }
};

// A shop's stored location read by its rules: the city defaults to addis_ababa, the texts to
// empty, a pin's numbers may be whole or real and stay absent when missing.
struct ShopLocation : GpsPin {
    QString city = QString::fromLatin1(defaultCityKey);
    std::optional<QString> subcity;
    QString woreda;
    QString area;
    QString landmark;
    QString details;

    static ShopLocation fromJson(const QJsonObject& stored);
};

// "GPS location added (±13 m)": the accuracy rounded to whole metres, 0 when absent.
QString pinAddedLine(std::optional<double> accuracy);

// The map service's search page at a pin (the host is a build setting).
QUrl mapSearchUrl(double lat, double lng);

// What the shop location page holds and its rules, without widgets: the typed texts, the
// chosen city and sub city, the pin, and the record it returns.
class ShopLocationForm : public GpsPin {
public:
    explicit ShopLocationForm(const ShopLocation& start = {});

    // The places came: a city they do not list becomes "Other city" with its text typed.
    void applyPlaces(Places places);
    const std::optional<Places>& places() const { return places_; }

    // An empty pick is addis_ababa; a new city drops the sub city key, typed texts stay.
    void pickCity(const QString& key);
    void pickSubcity(const QString& key) { subcityKey = key; }
    bool cityHasSubcityList() const;

    // The refusal of "Save", or none when the record may go.
    std::optional<QString> saveProblem() const;
    // All nine keys; the pin's are null without one.
    QJsonObject result() const;

    QString cityKey;
    std::optional<QString> subcityKey;
    QString otherCity;
    QString typedSubcity;
    QString woreda;
    QString area;
    QString landmark;
    QString details;

private:
    std::optional<Places> places_;
};

}  // namespace zamo
