#pragma once
#include "services/ProcessStarter.h"

#include <QList>

// Records every start instead of starting anything. Like the real starter it cannot start an
// empty program; other starts fail when the test says so.
class RecordingProcessStarter final : public ProcessStarter
{
public:
    struct Started
    {
        QString program;
        QStringList arguments;
    };
    bool start(const QString &program, const QStringList &arguments) override
    {
        started.append({program, arguments});
        return succeed && !program.isEmpty();
    }
    bool startWatched(const QString &program, const QStringList &arguments,
                      std::function<void()> failed) override
    {
        Q_UNUSED(failed);
        return start(program, arguments);
    }
    bool succeed = true;
    QList<Started> started;
};
