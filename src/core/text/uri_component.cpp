#include "core/text/uri_component.h"

#include <QByteArray>

namespace zamo {

QString uriEncodeComponent(const QString& text) {
    // QByteArray::toPercentEncoding keeps only the unreserved set (- . _ ~); the rest of the
    // marks that share links leave readable are named here.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("!*'()"));
}

}  // namespace zamo
