#include "core/desktop/desktop_url_opener.h"

#include <QDesktopServices>

namespace zamo {

bool DesktopUrlOpener::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

}  // namespace zamo
