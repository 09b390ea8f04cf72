#pragma once
#include "services/ProcessStarter.h"

#include <QObject>

// Starts the program detached, with its input and output on /dev/null, so a browser's or a tool's
// chatter never reaches the terminal Sleevit was started from.
class DetachedProcessStarter final : public ProcessStarter
{
public:
    ~DetachedProcessStarter() override;

    bool start(const QString &program, const QStringList &arguments) override;
    bool startWatched(const QString &program, const QStringList &arguments,
                      std::function<void()> failed) override;

private:
    QObject m_watched; // the shells of watched programs that still run
};
