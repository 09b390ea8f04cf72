#include "core/BrowserLaunch.h"

#include "services/Browser.h"
#include "services/MessageBox.h"
#include "services/ProgramFolder.h"

#include <QDir>

QString helpPageAddress(const ProgramFolder &folder)
{
    return QStringLiteral("file://") + folder.path() + QDir::separator() +
           QStringLiteral("help-en.htm");
}

void openAddress(const QString &address, Browser &browser, MessageBox &messages)
{
    const std::unique_ptr<BrowserWindow> window = browser.create();
    if (window && window->makeVisible() && window->navigate(address))
        return;
    messages.show(QStringLiteral("You need Internet Explorer"), QStringLiteral("Information"),
                  MessageBox::Icon::Information);
}
