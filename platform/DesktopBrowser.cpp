#include "platform/DesktopBrowser.h"

#include "services/ProcessStarter.h"

#include <QStandardPaths>

namespace {
class LaunchedBrowser final : public BrowserWindow
{
public:
    LaunchedBrowser(QString launcher, ProcessStarter &processes)
        : m_launcher(std::move(launcher))
        , m_processes(processes)
    {}

    // A browser started from here can only show its window on a graphical display.
    bool makeVisible() override
    {
        return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    }

    // The launcher looks for the browser itself, and it may find none and say so only by
    // failing.
    bool navigate(const QString &address, std::function<void()> failedLater) override
    {
        return m_processes.startWatched(m_launcher, {address}, std::move(failedLater));
    }

private:
    QString m_launcher;
    ProcessStarter &m_processes;
};

// xdg-open honours the user's desktop settings; x-www-browser is the system-wide choice;
// sensible-browser last, as it may settle on a text-mode browser that needs a terminal.
const char *const launchers[] = {"xdg-open", "x-www-browser", "sensible-browser"};
} // namespace

DesktopBrowser::DesktopBrowser(ProcessStarter &processes)
    : m_processes(processes)
{}

std::unique_ptr<BrowserWindow> DesktopBrowser::create()
{
    for (const char *name : launchers) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return std::make_unique<LaunchedBrowser>(path, m_processes);
    }
    return nullptr;
}
