#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include "core/catalog/business_types.h"

class QDialog;
class QWidget;

namespace zamo {

// "{name} is coming soon", with "Tell me on Telegram" when the catalogue names its bot: that
// button opens the bot with "wait_" and the type's key.
QDialog* buildComingSoonDialog(QWidget* parent, const BusinessType& type);
// "Welcome back!" over the reply of GET /store/saved-business: true for "Bring them back".
QDialog* buildWelcomeBackDialog(QWidget* parent, const QJsonObject& saved);
// "{n} items are back", with the new PINs of the staff brought back.
QDialog* buildRestoredDialog(QWidget* parent, const QJsonObject& restored);

// The Telegram link of the waiting list for a type, the bot name and the key percent-encoded.
QUrl waitingListUrl(const QString& bot, const QString& typeKey);

}  // namespace zamo
