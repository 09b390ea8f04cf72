#pragma once
#include <QString>
#include <QStringList>

// Starts a program as a process of its own that the caller neither waits for nor ends.
class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;
    // False when the program could not be started (not found, not executable, no program given).
    virtual bool start(const QString &program, const QStringList &arguments) = 0;
};
