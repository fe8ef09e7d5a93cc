#pragma once

#include <QString>
#include <QStringList>

namespace zamo {

// A label and its value in one line ("VAT inside: 3.72"), and a list written out
// ("Tea, Bread"). Amharic has its own colon and comma (፦, ፣), so both joins are
// texts of the tables, never a Latin ": " or ", " in the code.
QString labelled(const QString& label, const QString& value);
QString joinList(const QStringList& parts);

}  // namespace zamo
