#pragma once

#include <QString>
#include <QStringView>
#include <array>

// Every key the app keeps in the settings store, in one place. No other key is
// written; keys formed at run time have their builders below.
namespace zamo::keys {

enum class KeyType { Text, Number, Flag, Json };

struct KeyInfo {
    const char* name;
    KeyType type;
    const char* whenAbsent;  // what a reader takes when the key is not stored
};

inline constexpr const char* baseUrl = "baseUrl";
inline constexpr const char* shopId = "shopId";
inline constexpr const char* vertical = "vertical";
inline constexpr const char* courierInfo = "courierInfo";
inline constexpr const char* staffInfo = "staffInfo";
inline constexpr const char* lang = "lang";
inline constexpr const char* themePalette = "themePalette";
inline constexpr const char* themeMode = "themeMode";
inline constexpr const char* calMain = "calMain";
inline constexpr const char* calSecond = "calSecond";
inline constexpr const char* calHolidays = "calHolidays";
inline constexpr const char* bizTypes = "bizTypes";
inline constexpr const char* shopCache = "shopCache";
inline constexpr const char* offlineLogins = "offlineLogins";
inline constexpr const char* loginListCache = "loginListCache";
// The business whose login list loginListCache holds.
inline constexpr const char* loginListShop = "loginListShop";
inline constexpr const char* tillLoginUsage = "tillLoginUsage";
inline constexpr const char* fingerprintAsked = "fingerprintAsked";
inline constexpr const char* offlineSales = "offlineSales";
inline constexpr const char* offlineProblems = "offlineProblems";
inline constexpr const char* svcUsage = "svcUsage";
// client_ref of queued sales that left the queue (accepted, or moved to the problems) while
// their entries are still in offlineSales: a resend writes this small list after each sale
// and the whole queue once at its end.
inline constexpr const char* offlineSalesDone = "offlineSalesDone";
// Queue texts that could not be read, kept for support rather than written over.
inline constexpr const char* offlineQueueUnreadable = "offlineQueueUnreadable";
inline constexpr const char* academyList = "academyList";
inline constexpr const char* latestTimeSeen = "latestTimeSeen";

// The staff member's and the courier's bearer tokens are secrets: they live in
// the secure store under these names, never in the settings store.
inline constexpr const char* secureStaffToken = "staffToken";
inline constexpr const char* secureCourierToken = "courierToken";
inline constexpr const char* secureOwnerDeviceKey = "zamoOwnerDeviceKey";

inline constexpr auto fixedKeys = std::to_array<KeyInfo>({
    {baseUrl, KeyType::Text, ""},
    {shopId, KeyType::Number, "no business"},
    {vertical, KeyType::Text, "barbershop"},
    {courierInfo, KeyType::Json, "no courier"},
    {staffInfo, KeyType::Json, "no staff member"},
    {lang, KeyType::Text, "am"},
    {themePalette, KeyType::Text, "green"},
    {themeMode, KeyType::Text, "system"},
    {calMain, KeyType::Text, "gregorian"},
    {calSecond, KeyType::Text, "ethiopian"},
    {calHolidays, KeyType::Flag, "true"},
    {bizTypes, KeyType::Json, "no cached catalogue"},
    {shopCache, KeyType::Json, "no cached data"},
    {offlineLogins, KeyType::Json, "no records"},
    {loginListCache, KeyType::Json, "no cached list"},
    {loginListShop, KeyType::Number, "a copy of no business"},
    {tillLoginUsage, KeyType::Json, "{}"},
    {fingerprintAsked, KeyType::Flag, "false"},
    {offlineSales, KeyType::Json, "[]"},
    {offlineProblems, KeyType::Json, "[]"},
    {svcUsage, KeyType::Json, "{}"},
    {offlineSalesDone, KeyType::Json, "[]"},
    {offlineQueueUnreadable, KeyType::Json, "[] (list of {key, text})"},
    {academyList, KeyType::Json, "no copy"},
    {latestTimeSeen, KeyType::Number, "nothing seen yet (0)"},
});

// What log-out leaves on the device: sales not yet delivered belong to the business that made
// them, whoever connects the till next.
inline constexpr std::array<const char*, 4> keptAtLogOut{
    {offlineSales, offlineProblems, offlineSalesDone, offlineQueueUnreadable}};

// Keys formed at run time.
inline QString academyLesson(const QString& lessonId, const QString& language) {
    return "academy_" + lessonId + "_" + language;
}
inline QString documentText(const QString& documentKey, const QString& language) {
    return documentKey + "_" + language;
}
inline QString documentPage(const QString& documentKey) {
    return documentKey + "_page";
}
inline QString lessonPicture(const QString& address) {
    return "acImg:" + address;
}
inline QString guide(const QString& language) {
    return "guide_" + language;
}

}  // namespace zamo::keys
