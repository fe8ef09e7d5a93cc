#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace zamo {

// Starts a program that outlives the app (the downloaded installer), behind an interface so
// tests never start one and a build that cannot run it says so.
class ProcessStarter {
public:
    enum class Outcome { Started, NotAvailable, Failed };
    virtual ~ProcessStarter() = default;
    // The arguments go as a list, never through a shell.
    virtual Outcome startDetached(const QString& program, const QStringList& arguments) = 0;
};

// Windows installers run only on Windows: elsewhere the answer is NotAvailable, whatever the
// file is.
class QtProcessStarter : public ProcessStarter {
public:
    Outcome startDetached(const QString& program, const QStringList& arguments) override;
};

// Answers as told and records what it was asked to start.
class FakeProcessStarter : public ProcessStarter {
public:
    Outcome startDetached(const QString& program, const QStringList& arguments) override {
        starts << (QStringList{program} + arguments);
        return answer;
    }
    QList<QStringList> starts;
    Outcome answer = Outcome::Started;
};

namespace platform {
// NotAvailable until the desktop platform installs the real one.
ProcessStarter& processStarter();
void setProcessStarter(std::unique_ptr<ProcessStarter> starter);
}  // namespace platform

}  // namespace zamo
