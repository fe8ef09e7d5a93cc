#pragma once

#include <QString>
#include <optional>

namespace zamo {

// What the line under the bill says and in which colour.
enum class PaymentTone { Muted, Short, Good };

struct PaymentStatus {
    QString text;  // empty: no line
    PaymentTone tone = PaymentTone::Muted;
};

// The owner's hint when there is one; else, with a bill and a known amount paid, how the
// two compare ("Short by …", "Tip …", "Exact amount"); else nothing.
PaymentStatus paymentStatus(qint64 bill, std::optional<qint64> paid,
                            const std::optional<QString>& hint);
// The large figure: the bill, or without one what was paid (0 when that is unknown), so a
// tip or a receipt without items shows its amount.
qint64 paymentFigure(qint64 bill, std::optional<qint64> paid);

}  // namespace zamo
