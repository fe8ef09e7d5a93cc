#pragma once

#include "core/platform/clipboard.h"

namespace zamo {

// The desktop's clipboard through QGuiApplication.
class QtClipboard : public Clipboard {
public:
    bool setText(const QString& text) override;
    QString text() const override;
};

}  // namespace zamo
