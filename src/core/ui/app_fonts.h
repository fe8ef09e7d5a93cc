#pragma once

#include <QFont>
#include <QStringList>

namespace zamo {

// Registers the embedded Noto Sans Ethiopic (regular and bold) and makes the
// application font fall back to it, so Amharic renders on machines that have
// no Ethiopic font. Call once, after the QApplication exists.
void loadAppFonts();

// The families that loadAppFonts registered from the embedded files.
QStringList embeddedFontFamilies();

// `base` at a pixel size and weight (QFont::Weight values: 500, 700, 800).
QFont pixelFont(const QFont& base, int px, int weight);

}  // namespace zamo
