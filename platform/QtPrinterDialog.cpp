#include "platform/QtPrinterDialog.h"

#include "platform/BusyCursorLifted.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
// Qt's dialog starts from the system's default printer: it offers that printer's own paper for
// any other printer, and the default printer itself when a PDF file was confirmed. Once the dialog
// is shown, this chooses again what was confirmed last, the printer or Print to File, with the
// paper confirmed with it; the dialog takes the file name from the printer by itself.
class ConfirmedChoice final : public QObject
{
public:
    explicit ConfirmedChoice(QPrinter &printer)
        : m_printer(printer)
        , m_toFile(printer.outputFormat() == QPrinter::PdfFormat)
        , m_printerName(printer.printerName())
        , m_layout(printer.pageLayout())
    {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            offer(*static_cast<QWidget *>(watched));
        return false;
    }

private:
    void offer(QWidget &dialog)
    {
        auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        if (!printers)
            return;
        const int confirmed = printers->findText(
            m_toFile ? QCoreApplication::translate("QPrintDialog", "Print to File (PDF)")
                     : m_printerName);
        if (confirmed < 0)
            return;
        m_printer.setPageLayout(m_layout);
        // Choosing the entry afresh makes the dialog set up its paper from the printer again.
        printers->setCurrentIndex(-1);
        printers->setCurrentIndex(confirmed);
    }

    QPrinter &m_printer;
    bool m_toFile;
    QString m_printerName;
    QPageLayout m_layout;
};
} // namespace

QtPrinterDialog::QtPrinterDialog(QPrinter &printer)
    : m_printer(printer)
{}

bool QtPrinterDialog::showPrinter()
{
    ConfirmedChoice confirmed(m_printer);
    QPrintDialog dialog(&m_printer, QApplication::activeWindow());
    if (!m_title.isEmpty())
        dialog.setWindowTitle(m_title);
    dialog.installEventFilter(&confirmed);
    const BusyCursorLifted waitingForUser;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    return accepted || !m_cancelError;
}

QStringList QtPrinterDialog::installedPrinters() const
{
    return QPrinterInfo::availablePrinterNames();
}

void QtPrinterDialog::selectPrinter(const QString &name)
{
    m_printer.setOutputFileName(QString());
    m_printer.setOutputFormat(QPrinter::NativeFormat);
    m_printer.setPrinterName(name);
}
