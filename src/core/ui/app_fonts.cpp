#include "core/ui/app_fonts.h"

#include <QApplication>
#include <QFontDatabase>

// Resources of a static library must be registered by hand, and not from
// inside a namespace.
static void initFontResources() {
    Q_INIT_RESOURCE(fonts);
}

namespace zamo {

namespace {
QStringList& loadedFamilies() {
    static QStringList families;
    return families;
}
}  // namespace

void loadAppFonts() {
    initFontResources();
    QStringList& families = loadedFamilies();
    for (const char* file :
         {":/zamo/fonts/NotoSansEthiopic-Regular.ttf", ":/zamo/fonts/NotoSansEthiopic-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id < 0) {
            qWarning("Embedded font %s could not be loaded", file);
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family)) families << family;
    }
    if (families.isEmpty()) return;
    // The platform's own family for Latin text, then Ethiopic for what it lacks.
    QFont font = QApplication::font();
    QStringList chain{font.family()};
    for (const QString& family : std::as_const(families))
        if (!chain.contains(family)) chain << family;
    font.setFamilies(chain);
    // Ethiopic letters are dense: at the platform's usual 12 px body size a field's
    // text or a menu entry in Amharic is hard to read at arm's length from a till.
    font.setPixelSize(15);
    QApplication::setFont(font);
}

QStringList embeddedFontFamilies() {
    return loadedFamilies();
}

QFont pixelFont(const QFont& base, int px, int weight) {
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

}  // namespace zamo
