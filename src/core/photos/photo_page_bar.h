#pragma once

#include <QString>
#include <functional>

class QHBoxLayout;

namespace zamo {

// The bar of the dark picture pages: a white Back button and the white title, on no background
// of its own. `name` prefixes the object names ("<name>Back", "<name>Title").
QHBoxLayout* photoPageBar(const QString& name, const QString& title, std::function<void()> back);

}  // namespace zamo
