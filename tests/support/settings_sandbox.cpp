/*
 * Reads a settings file and its write-ahead log as one run of bytes; a file that cannot be opened
 * adds nothing.
 */
#include "settings_sandbox.h"

#include <QFile>
#include <QStandardPaths>

namespace zamo::test {

SettingsSandbox::SettingsSandbox() {
    QStandardPaths::setTestModeEnabled(true);
}

QByteArray SettingsSandbox::storedBytes() const {
    QByteArray bytes;
    for (const QString& path : {settingsFile(), settingsFile() + QStringLiteral("-wal")}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
    }
    return bytes;
}

}  // namespace zamo::test
