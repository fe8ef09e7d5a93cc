#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "http/http_answer.h"

namespace zamo::local {

class LocalServer;

// The keyed hash a PIN is found by among its shop's people (employees.pin_key), beside its
// slow hash. Keyed with the shop, so the same PIN in two shops gives two keys.
QString pinKey(const LocalServer& server, qint64 shopId, const QString& pin);

// Whether the PIN is free in the shop, told without a key derivation per person on the
// server's thread: one indexed lookup of the keyed hash and, only for people whose PIN was
// stored before keyed hashes were kept, their slow hashes checked on a worker thread.
// exceptEmployee leaves that person out (a PIN changed to itself). `then` runs on the
// server's thread. The staff routes call this before they store a new or changed PIN.
http::HttpAnswer checkPinFreeInShop(LocalServer& server, qint64 shopId, const QString& pin,
                                    std::optional<qint64> exceptEmployee,
                                    std::function<http::HttpAnswer(bool free)> then);
// The indexed half alone, for a PIN the server draws itself: whether a person of the shop
// already has this PIN's keyed hash.
bool pinKeyTaken(LocalServer& server, qint64 shopId, const QString& pin);

}  // namespace zamo::local
