#pragma once
#include "services/Browser.h"

class ProcessStarter;

// The user's web browser as a Linux desktop finds it: the first of xdg-open (the desktop's own
// choice), x-www-browser (the system's) and sensible-browser on the PATH. Each navigation starts
// a new browser process with the address; it can only be made visible on a graphical display.
class DesktopBrowser final : public Browser
{
public:
    explicit DesktopBrowser(ProcessStarter &processes);

    std::unique_ptr<BrowserWindow> create() override;

private:
    ProcessStarter &m_processes;
};
