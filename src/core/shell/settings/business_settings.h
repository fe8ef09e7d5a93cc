#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The rules of the owner's settings page, apart from its widgets: what each row says and
// what each edit sends.
namespace zamo {

// The shop's address line in the app's language, when the shop has a place (`location`) and
// a line for this language (`location_line`: by language, "am" and "en", or one line in the
// language the request asked for); otherwise the row asks for one.
std::optional<QString> shopAddressLine(const QJsonObject& shop);

// "{n}% to the shop, the rest to staff" with the share as the server keeps it.
QString tipShareSubtitle(const QJsonObject& shop);
// "Owner: {name} · {phone}".
QString ownerSubtitle(const QJsonObject& shop);

// The body of PATCH /shop for a text typed into the name or phone dialog: none when it is
// blank once trimmed.
std::optional<QJsonObject> shopTextChange(const QString& key, const QString& typed);
// The body for a business type chosen in the sheet: none for the type the shop has.
std::optional<QJsonObject> businessTypeChange(const QJsonObject& shop, const QString& chosen);

// The tip dialog's slider runs from 0 to 50 in steps of 5; a share kept outside that range
// (the server allows up to 100) is shown as it is and goes back unchanged unless the slider
// moved.
struct TipShare {
    int stored = 0;      // as the shop has it
    int slider = 0;      // where the slider stands
    bool moved = false;  // the owner moved it
    int shown() const { return moved ? slider : stored; }
    int staffShare() const { return 100 - shown(); }
};
TipShare tipShareOf(const QJsonObject& shop);
int tipSliderPosition(int share);  // the slider's stop nearest a share, within 0 to 50
// Save sends the share shown, also when it did not change.
QJsonObject tipShareChange(const TipShare& share);

}  // namespace zamo
