#pragma once
#include "services/ProcessStarter.h"

// Starts the program detached, with its input and output on /dev/null, so a browser's or a tool's
// chatter never reaches the terminal Sleevit was started from.
class DetachedProcessStarter final : public ProcessStarter
{
public:
    bool start(const QString &program, const QStringList &arguments) override;
};
