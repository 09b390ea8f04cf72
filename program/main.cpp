#include "app/Form1.h"
#include "platform/DesktopBrowser.h"
#include "platform/DetachedProcessStarter.h"
#include "platform/ExecutableFolder.h"
#include "platform/IniFile.h"
#include "platform/QtFileOpenDialog.h"
#include "platform/QtMessageBox.h"
#include "platform/QtPictureLoader.h"
#include "platform/QtPrinterDialog.h"
#include "platform/QtPrinterService.h"
#include "platform/SystemToolRegistry.h"
#include "settings/frmInstallning.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPrinter>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sleevit"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    // The windows are laid out for a small dialog font of 8 points.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);

    ExecutableFolder folder;
    IniFile ini;
    QtMessageBox messages;
    LoadOnDemand<frmInstallning> preferences(
        [&] { return new frmInstallning(ini, folder, messages); });
    DetachedProcessStarter processes;
    DesktopBrowser browser(processes);
    SystemToolRegistry registry;
    QtFileOpenDialog dlgCommonDialog;
    QtPictureLoader pictures;
    // One printer for the whole run: the dialog sets it up, the printer service prints on it.
    QPrinter printer(QPrinter::HighResolution);
    QtPrinterDialog dlgPrinter(printer);
    QtPrinterService printerService(printer);
    const Services services{messages,        folder,   browser,    registry,      processes,
                            dlgCommonDialog, pictures, dlgPrinter, printerService};

    Form1 form(services, preferences);
    form.show();
    return QApplication::exec();
}
