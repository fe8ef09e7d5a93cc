#pragma once

#include "core/platform/url_opener.h"

namespace zamo {

// QDesktopServices, i.e. the desktop's own handler of each scheme.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};

}  // namespace zamo
