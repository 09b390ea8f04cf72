#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// Starts a program as a process of its own that the caller neither waits for nor ends.
class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;
    // False when the program could not be started (not found, not executable, no program given).
    virtual bool start(const QString &program, const QStringList &arguments) = 0;
    // As start(), for a launcher that hands its work to another program and may then report that
    // it could not: failed() runs if the program ends with a failure within watchSeconds. The
    // caller is never blocked, and a program still running by then is left alone.
    virtual bool startWatched(const QString &program, const QStringList &arguments,
                              std::function<void()> failed) = 0;

    static constexpr int watchSeconds = 10;
};
