#include "app/Form1.h"
#include "core/CalibrationStore.h"
#include "platform/DesktopBrowser.h"
#include "platform/DetachedProcessStarter.h"
#include "platform/ExecutableFolder.h"
#include "platform/IniFile.h"
#include "platform/ProgramOrUserFolder.h"
#include "platform/QtFileOpenDialog.h"
#include "platform/QtMessageBox.h"
#include "platform/QtPictureLoader.h"
#include "platform/QtPrinterDialog.h"
#include "platform/QtPrinterService.h"
#include "platform/QtTranslations.h"
#include "platform/SystemToolRegistry.h"
#include "settings/frmInstallning.h"
#include "widgets/NamedComboAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QPageSize>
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
    // Qt's own dialogs and buttons speak the desktop's language; the program's own texts are
    // never translated, so they stay as designed.
    QtTranslations qtTexts;
    if (qtTexts.load(QLocale()))
        QCoreApplication::installTranslator(&qtTexts);
    QAccessible::installFactory(&NamedComboAccessible::factory);

    ExecutableFolder folder;
    ProgramOrUserFolder settingsPlace(folder, ProgramOrUserFolder::standardUserFolder());
    IniFile ini;
    QtMessageBox messages;
    LoadOnDemand<frmInstallning> preferences(
        [&] { return new frmInstallning(ini, settingsPlace, messages); });
    DetachedProcessStarter processes;
    DesktopBrowser browser(processes);
    SystemToolRegistry registry;
    QtFileOpenDialog dlgCommonDialog;
    QtPictureLoader pictures;
    // One printer for the whole run: the dialog sets it up, the printer service prints on it.
    QPrinter printer(QPrinter::HighResolution);
    // Until a print dialog confirms a paper, the one usual where the user lives; the preview and
    // the first print dialog both start from it.
    printer.setPageSize(QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem
                                      ? QPageSize::Letter
                                      : QPageSize::A4));
    QtPrinterDialog dlgPrinter(printer);
    CalibrationStore calibrations(ini, settingsPlace);
    QtPrinterService printerService(printer, &calibrations);
    const Services services{messages,        folder,   browser,    registry,      processes,
                            dlgCommonDialog, pictures, dlgPrinter, printerService};

    Form1 form(services, preferences, calibrations);
    form.show();
    return QApplication::exec();
}
