#pragma once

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

private:
    QTemporaryDir dir_;
};

}  // namespace zamo::test
