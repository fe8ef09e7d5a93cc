#include "core/ui/app_fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QWidget>
#include <future>

#ifdef ZAMO_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

// Resources of a static library must be registered by hand, and not from
// inside a namespace.
static void initFontResources() {
    Q_INIT_RESOURCE(fonts);
}

namespace zamo {

namespace {

const QString kEmbeddedFamily = QStringLiteral("Noto Sans Ethiopic");
// Ethiopic letters are dense: at the platform's usual 12 px body size a field's text or a menu
// entry in Amharic is hard to read at arm's length from a till.
constexpr int kBodyPixels = 15;

struct LoadedFonts {
    QStringList families;  // the Ethiopic ones the application font falls back to
    QStringList embedded;  // the families registered from the embedded files
};

LoadedFonts& loaded() {
    static LoadedFonts fonts;
    return fonts;
}

}  // namespace

QString systemEthiopicFamily() {
    // Asked once, before any file of ours joins the font database and passes for the system's.
    // Qt knows no Ethiopic writing system to ask for: a letter is looked up instead.
    static const QString family = [] {
        const QString letters = QStringLiteral("ዛሞ");
        // By name first: the database answers that from its list, where a face loaded to ask
        // it costs a font engine that nothing else draws with.
        if (QFontDatabase::hasFamily(kEmbeddedFamily)) return kEmbeddedFamily;
        // Else the face the system's fallback draws the letters with, if any.
        QTextLayout layout(letters, QGuiApplication::font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont face = run.rawFont();
            if (face.supportsCharacter(letters.at(0))) return face.familyName();
        }
        return QString();
    }();
    return family;
}

QStringList registerEmbeddedFonts() {
    systemEthiopicFamily();
    initFontResources();
    QStringList families;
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
    for (const QString& family : std::as_const(families))
        if (!loaded().embedded.contains(family)) loaded().embedded << family;
    return families;
}

namespace {

struct FoundFamilies {
    QString ethiopic;  // the system's, if any
    QString latin;     // the family the platform's default font stands for
};

// The slow half of loading the fonts, safe on any thread (the font database is): asking for a
// family fills the font database from the system's fonts on the first call.
FoundFamilies findFamilies() {
    FoundFamilies found;
    found.ethiopic = systemEthiopicFamily();
    // The platform may name its family by an alias that only fontconfig resolves ("Sans
    // Serif"); in a list of families Qt passes over such a name, so the family it stands for is
    // named instead. Asked at the body's size, the face loaded to answer is the one the first
    // screen's body text is drawn with.
    QFont font = QGuiApplication::font();
    font.setPixelSize(kBodyPixels);
    found.latin = QFontInfo(font).family();
    return found;
}

std::future<FoundFamilies>& beingFound() {
    static std::future<FoundFamilies> found;
    return found;
}

std::future<void>& systemFontsBeingRead() {
    static std::future<void> read;
    return read;
}

}  // namespace

void beginReadingSystemFonts() {
#ifdef ZAMO_HAS_FONTCONFIG
    // Fontconfig's configuration and caches, read once per process: Qt's font database asks for
    // them first thing, and they take as long as the application object's making, which they
    // now overlap. Nothing of Qt's is touched here.
    if (!systemFontsBeingRead().valid())
        systemFontsBeingRead() = std::async(std::launch::async, [] { FcInit(); });
#endif
}

void beginLoadingAppFonts() {
    if (!loaded().families.isEmpty() || beingFound().valid()) return;
    beingFound() = std::async(std::launch::async, [] {
        if (systemFontsBeingRead().valid()) systemFontsBeingRead().wait();
        return findFamilies();
    });
}

void loadAppFonts() {
    LoadedFonts& fonts = loaded();
    if (!fonts.families.isEmpty()) return;
    const FoundFamilies found = beingFound().valid() ? beingFound().get() : findFamilies();
    fonts.families =
        found.ethiopic.isEmpty() ? registerEmbeddedFonts() : QStringList{found.ethiopic};
    if (fonts.families.isEmpty()) return;
    // The platform's own family for Latin text, then Ethiopic for what it lacks.
    QFont font = QApplication::font();
    font.setPixelSize(kBodyPixels);
    QStringList chain{found.latin};
    for (const QString& family : std::as_const(fonts.families))
        if (!chain.contains(family)) chain << family;
    font.setFamilies(chain);
    QApplication::setFont(font);
}

QStringList ethiopicFontFamilies() {
    return loaded().families;
}

bool embeddedFontsLoaded() {
    return !loaded().embedded.isEmpty();
}

void preferEthiopicFaceFor(QWidget* widget, const QString& text) {
    const QStringList ethiopic = ethiopicFontFamilies();
    if (ethiopic.isEmpty() || text.isEmpty()) return;
    for (const QChar c : text)
        if (!c.isSpace() && c.script() != QChar::Script_Ethiopic) return;
    // The Ethiopic face alone: a list of families would have the system searched for the
    // fallbacks of a second family besides.
    QFont font = widget->font();
    font.setFamilies(ethiopic);
    widget->setFont(font);
}

QFont pixelFont(const QFont& base, int px, int weight) {
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

}  // namespace zamo
