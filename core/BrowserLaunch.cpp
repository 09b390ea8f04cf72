#include "core/BrowserLaunch.h"

#include "services/Browser.h"
#include "services/MessageBox.h"
#include "services/ProgramFolder.h"

#include <QDir>

QString helpPageAddress(const ProgramFolder &folder)
{
    // These three would end the path or start an escape; every other character is left as it is.
    QString path = folder.path();
    path.replace(QLatin1Char('%'), QStringLiteral("%25"))
        .replace(QLatin1Char('#'), QStringLiteral("%23"))
        .replace(QLatin1Char('?'), QStringLiteral("%3F"));
    return QStringLiteral("file://") + path + QDir::separator() + QStringLiteral("help-en.htm");
}

void openAddress(const QString &address, Browser &browser, MessageBox &messages)
{
    const auto noBrowser = [&messages] {
        messages.show(QStringLiteral("You need Internet Explorer"), QStringLiteral("Information"),
                      MessageBox::Icon::Information);
    };
    const std::unique_ptr<BrowserWindow> window = browser.create();
    if (window && window->makeVisible() && window->navigate(address, noBrowser))
        return;
    noBrowser();
}
