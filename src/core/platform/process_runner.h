#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zamo {

// Runs a small helper program of the desktop and reads what it printed; behind an interface
// so tests never start real programs.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // The program's standard output once it ended with status 0 within `timeoutMs`; nothing
    // when it is missing, failed or took too long.
    virtual std::optional<QByteArray> output(const QString& program, const QStringList& arguments,
                                             int timeoutMs) = 0;
};

// QProcess, waited for: only for helpers that answer at once (xdg-mime).
class QtProcessRunner : public ProcessRunner {
public:
    std::optional<QByteArray> output(const QString& program, const QStringList& arguments,
                                     int timeoutMs) override;
};

// Answers as told and records what it was asked to run.
class FakeProcessRunner : public ProcessRunner {
public:
    std::optional<QByteArray> output(const QString& program, const QStringList& arguments,
                                     int) override {
        runs << (QStringList{program} + arguments);
        return answer;
    }
    QList<QStringList> runs;
    std::optional<QByteArray> answer;
};

}  // namespace zamo
