#pragma once

#include <QString>

namespace zamo {

// One URI component (a query value, a path segment) percent-encoded the way browsers' and
// messengers' share links expect: UTF-8 bytes, letters, digits and - _ . ! ~ * ' ( ) kept,
// every other byte as %XX with upper-case digits, so a blank is %20 and never "+".
QString uriEncodeComponent(const QString& text);

}  // namespace zamo
