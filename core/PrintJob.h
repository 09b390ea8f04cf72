#pragma once
#include "core/SlotInputs.h"

#include <QList>
#include <QLocale>

class MessageBox;
class PrinterDialog;
class PrinterService;

// One print command: the printer dialog, then every slot measured before any is drawn, all slots
// drawn on one page in the order given (later slots cover earlier ones), and the page ended.
// Cancel and a field that is not a number end it silently; a printer failure drops the page and
// tells the user why.
class PrintJob
{
public:
    enum class Outcome { Printed, Cancelled, NotANumber, PrinterFailed };

    PrintJob(PrinterDialog &dialog, PrinterService &printer, MessageBox &messages);

    Outcome run(const QList<SlotInputs> &printSlots, const QLocale &locale = QLocale());

private:
    Outcome printerFailed();

    PrinterDialog &m_dialog;
    PrinterService &m_printer;
    MessageBox &m_messages;
};
