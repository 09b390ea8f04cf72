#include "platform/QtPrinterDialog.h"

#include "platform/BusyCursorLifted.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

QtPrinterDialog::QtPrinterDialog(QPrinter &printer)
    : m_printer(printer)
{}

bool QtPrinterDialog::showPrinter()
{
    QPrintDialog dialog(&m_printer, QApplication::activeWindow());
    if (!m_title.isEmpty())
        dialog.setWindowTitle(m_title);
    const BusyCursorLifted waitingForUser;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    return accepted || !m_cancelError;
}
