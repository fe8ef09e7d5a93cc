#pragma once

#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace zamo {

// The card of the Scan QR method: "Tap to scan the receipt QR" before a scan, the kind of
// receipt and what to do next after one. A tap scans (again).
QWidget* receiptCard(const std::optional<QString>& scanned, bool hasSelection,
                     std::function<void()> scan);

// Under it: "Reading the receipt…" while the check runs, the server's check once it came (its
// amount, who paid whom and when, what its status means, the remarks and how it meets the
// bill), or nothing.
QWidget* previewCard(bool reading, const std::optional<QJsonObject>& preview, qint64 bill);

}  // namespace zamo
