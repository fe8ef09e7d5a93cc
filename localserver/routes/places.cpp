/*
 * Holds the built-in tables of cities and sub cities and turns a shop's stored location into text.
 * Places are kept by key and named only when a reply is made, so one stored location reads in
 * English or Amharic as the request asks. storedLocation parses the column into an object or null,
 * and locationLine accepts that result as it is, null included. The tables are constant, so no
 * state is shared between calls.
 */
#include "routes/places.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include "core/i18n/translate.h"
#include "server/local_server.h"

namespace zamo::local {

namespace {

// The key is what a stored location holds and what clients send back, so changing one would leave
// saved locations showing the bare key. The names are UTF-8.
struct Name {
    const char* key;
    const char* en;
    const char* am;
};

const Name kCities[] = {
    {"addis_ababa", "Addis Ababa", "አዲስ አበባ"},
    {"adama", "Adama", "አዳማ"},
    {"bahir_dar", "Bahir Dar", "ባሕር ዳር"},
    {"hawassa", "Hawassa", "ሀዋሳ"},
    {"dire_dawa", "Dire Dawa", "ድሬ ዳዋ"},
    {"mekelle", "Mekelle", "መቀሌ"},
    {"gondar", "Gondar", "ጎንደር"},
    {"jimma", "Jimma", "ጅማ"},
};

const Name kAddisSubcities[] = {
    {"addis_ketema", "Addis Ketema", "አዲስ ከተማ"},
    {"akaky_kaliti", "Akaky Kaliti", "አቃቂ ቃሊቲ"},
    {"arada", "Arada", "አራዳ"},
    {"bole", "Bole", "ቦሌ"},
    {"gullele", "Gullele", "ጉለሌ"},
    {"kirkos", "Kirkos", "ቂርቆስ"},
    {"kolfe_keranio", "Kolfe Keranio", "ኮልፌ ቀራኒዮ"},
    {"lemi_kura", "Lemi Kura", "ለሚ ኩራ"},
    {"lideta", "Lideta", "ልደታ"},
    {"nifas_silk_lafto", "Nifas Silk-Lafto", "ንፋስ ስልክ ላፍቶ"},
    {"yeka", "Yeka", "የካ"},
};

const Name kDireDawaSubcities[] = {
    {"sabian", "Sabian", "ሳቢያን"},
    {"genda_kore", "Genda Kore", "ገንዳ ቆሬ"},
    {"legehare", "Legehare", "ለገሀሬ"},
};

// Taking the array by reference lets the compiler deduce N, so one function serves tables of
// different lengths; the reply keeps the table's order.
template <std::size_t N>
QJsonArray listOf(const Name (&names)[N]) {
    QJsonArray out;
    for (const Name& n : names)
        out.append(QJsonObject{{"key", QString::fromUtf8(n.key)},
                               {"en", QString::fromUtf8(n.en)},
                               {"am", QString::fromUtf8(n.am)}});
    return out;
}

}  // namespace

// The keys under subcities must equal keys of kCities, since that is how a client finds the list
// of a chosen city.
QJsonObject placesReply() {
    return QJsonObject{{"cities", listOf(kCities)},
                       {"subcities", QJsonObject{{"addis_ababa", listOf(kAddisSubcities)},
                                                 {"dire_dawa", listOf(kDireDawaSubcities)}}}};
}

// Text that is not JSON, or is JSON but not an object, also comes out as null, so one bad row does
// not fail a reply.
QJsonValue storedLocation(const QVariant& column) {
    if (column.isNull()) return QJsonValue::Null;
    const QJsonDocument doc = QJsonDocument::fromJson(column.toString().toUtf8());
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(QJsonValue::Null);
}

// Goes from the smallest place to the largest, with the landmark last; blank fields are skipped.
// For example, subcity "sabian" with city "dire_dawa" gives "Sabian, Dire Dawa" in English.
QJsonValue locationLine(const http::HttpRequest& request, const QJsonValue& location) {
    if (!location.isObject()) return QJsonValue::Null;
    const QJsonObject l = location.toObject();
    const bool amharic = LocalServer::asksForAmharic(request);
    // A key that is not in the table is returned unchanged, so a place typed as free text still
    // shows.
    auto named = [amharic](const auto& names, const QString& key) {
        for (const Name& n : names)
            if (key == QLatin1String(n.key)) return QString::fromUtf8(amharic ? n.am : n.en);
        return key;
    };
    const QString city = l.value(QStringLiteral("city")).toString().trimmed();
    const QString sub = l.value(QStringLiteral("subcity")).toString().trimmed();
    QStringList parts;
    for (const QString& key : {QStringLiteral("area"), QStringLiteral("woreda")}) {
        const QString v = l.value(key).toString().trimmed();
        if (v.isEmpty()) continue;
        // The woreda is worded because its bare value, often just a number, would say nothing in
        // an address; the area is shown as typed.
        parts << (key == QLatin1String("woreda")
                      ? LocalServer::worded(request, QStringLiteral("Woreda {n}"), {{"n", v}})
                      : v);
    }
    // Only Dire Dawa has its own table here; for other cities the Addis Ababa names are tried, and
    // a miss shows the text as stored.
    if (!sub.isEmpty())
        parts << (city == QLatin1String("dire_dawa") ? named(kDireDawaSubcities, sub)
                                                     : named(kAddisSubcities, sub));
    if (!city.isEmpty()) parts << named(kCities, city);
    const QString landmark = l.value(QStringLiteral("landmark")).toString().trimmed();
    if (!landmark.isEmpty())
        parts << LocalServer::worded(request, QStringLiteral("near {place}"),
                                     {{"place", landmark}});
    // An object whose fields are all blank gives null, not an empty line.
    if (parts.isEmpty()) return QJsonValue::Null;
    return parts.join(amharic ? QStringLiteral("፣ ") : QStringLiteral(", "));
}

}  // namespace zamo::local
