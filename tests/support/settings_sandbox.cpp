#include "settings_sandbox.h"

#include <QStandardPaths>

namespace zamo::test {

SettingsSandbox::SettingsSandbox() {
    QStandardPaths::setTestModeEnabled(true);
}

}  // namespace zamo::test
