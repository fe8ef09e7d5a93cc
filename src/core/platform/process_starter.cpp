/*
 * Holds the one starter of the process, which processStarter() lends out and setProcessStarter()
 * replaces, and the Windows-only launch through QProcess.
 */
#include "core/platform/process_starter.h"

#include <QDir>
#include <QProcess>

namespace zamo {

namespace {

class UnavailableStarter : public ProcessStarter {
public:
    Outcome startDetached(const QString&, const QStringList&) override {
        return Outcome::NotAvailable;
    }
};

// Made at first use, and returned by reference so that the setter can replace the pointer itself.
std::unique_ptr<ProcessStarter>& current() {
    static std::unique_ptr<ProcessStarter> starter = std::make_unique<UnavailableStarter>();
    return starter;
}

}  // namespace

ProcessStarter::Outcome QtProcessStarter::startDetached(const QString& program,
                                                        const QStringList& arguments) {
#ifdef Q_OS_WIN
    return QProcess::startDetached(QDir::toNativeSeparators(program), arguments) ? Outcome::Started
                                                                                 : Outcome::Failed;
#else
    Q_UNUSED(program);
    Q_UNUSED(arguments);
    return Outcome::NotAvailable;
#endif
}

namespace platform {

ProcessStarter& processStarter() {
    return *current();
}

void setProcessStarter(std::unique_ptr<ProcessStarter> starter) {
    // Null puts the unavailable starter back, so processStarter() always has an object to
    // dereference. The previous starter is destroyed here: a reference taken earlier must not be
    // used afterwards.
    current() = starter ? std::move(starter) : std::make_unique<UnavailableStarter>();
}

}  // namespace platform

}  // namespace zamo
