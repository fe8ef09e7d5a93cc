#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace zamo::test {

// A fresh, empty folder for one test's settings, removed when the sandbox goes. Also puts
// QStandardPaths in test mode, so nothing falls through to the real user's files.
class SettingsSandbox {
public:
    SettingsSandbox();
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString dir() const { return dir_.path(); }
    QString settingsFile() const { return dir_.path() + QStringLiteral("/settings.ini"); }
    // Every byte the settings store keeps on disk: its database and the write-ahead log that
    // holds the latest writes until they are copied into it.
    QByteArray storedBytes() const;

private:
    QTemporaryDir dir_;
};

}  // namespace zamo::test
