#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "core/i18n/translate.h"
#include "core/settings/settings_store.h"
#include "core/theme/theme_controller.h"

namespace zamo::bench {

// What every benchmark of a screen starts with: an offscreen application, a settings store
// of its own, the Amharic interface (its texts are the longer ones) and the app's theme.
inline int runScreenBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SettingsStore::useFile(dir.path() + "/settings.ini");
    setAppLanguage("am");
    applyAppTheme();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace zamo::bench
