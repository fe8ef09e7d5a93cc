#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace zamo {

// Makes the application font fall back to a face that writes Ethiopic, so
// Amharic renders everywhere: the system's own where it has one, else the
// embedded Noto Sans Ethiopic (regular and bold), registered only then, as
// it costs start-up time and memory. Call once, after the QApplication exists.
void loadAppFonts();

// Starts the slow half of loadAppFonts (filling the font database from the system's fonts) on a
// thread of its own, so that the start goes on meanwhile; loadAppFonts then waits for it. Call
// after the QApplication exists, from the thread that calls loadAppFonts.
void beginLoadingAppFonts();

// Starts reading the system's font configuration on a thread of its own before the QApplication
// exists (where the platform reads it through fontconfig; elsewhere it does nothing), so that
// beginLoadingAppFonts finds it read. Call first thing in main, before beginLoadingAppFonts.
void beginReadingSystemFonts();

// The Ethiopic families the application font falls back to.
QStringList ethiopicFontFamilies();

// Whether loadAppFonts had to register the embedded files.
bool embeddedFontsLoaded();

// A family of the system's fonts that writes Ethiopic, Noto Sans Ethiopic
// first; empty where there is none.
QString systemEthiopicFamily();

// Registers the embedded files whatever the system has, and returns their
// families.
QStringList registerEmbeddedFonts();

// For a text written wholly in the Ethiopic script (spaces aside), draws `widget` in the
// Ethiopic face alone: every size and weight of the application font otherwise loads its Latin
// face as well, for nothing. Other texts keep the application font.
void preferEthiopicFaceFor(QWidget* widget, const QString& text);

// `base` at a pixel size and weight (QFont::Weight values: 500, 700, 800).
QFont pixelFont(const QFont& base, int px, int weight);

}  // namespace zamo
