#pragma once

#include <QtGlobal>
#include <functional>

namespace zamo::local {

// Seconds since the Unix epoch. The server reads the time only through one of these, so a
// test can move time on instead of waiting for it.
using ServerClock = std::function<qint64()>;

}  // namespace zamo::local
