/*
 * Runs a program to its end, blocking the calling thread, and hands back its standard output only
 * after a normal exit with code 0.
 */
#include "core/platform/process_runner.h"

#include <QProcess>

namespace zamo {

std::optional<QByteArray> QtProcessRunner::output(const QString& program,
                                                  const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs)) return std::nullopt;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Gives the killed child a moment to end, since destroying a QProcess that still runs
        // warns and blocks.
        process.waitForFinished(100);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

}  // namespace zamo
