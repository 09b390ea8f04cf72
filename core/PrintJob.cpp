#include "core/PrintJob.h"

#include "services/MessageBox.h"
#include "services/PrinterDialog.h"
#include "services/PrinterService.h"

PrintJob::PrintJob(PrinterDialog &dialog, PrinterService &printer, MessageBox &messages,
                   const QString &caption)
    : m_dialog(dialog)
    , m_printer(printer)
    , m_messages(messages)
    , m_caption(caption)
{}

PrintJob::Outcome PrintJob::run(const QList<SlotInputs> &printSlots, const QLocale &locale)
{
    return run(PageComposition::fromSlots(printSlots, locale));
}

PrintJob::Outcome PrintJob::run(const PageComposition &page)
{
    if (!confirmPrinter())
        return Outcome::Cancelled;
    return print(page);
}

bool PrintJob::confirmPrinter()
{
    m_dialog.setTitle(QStringLiteral("Print"));
    m_dialog.setCancelError(true);
    return m_dialog.showPrinter();
}

PrintJob::Outcome PrintJob::print(const PageComposition &page)
{
    switch (page.composeOn(m_printer)) {
    case PageComposition::Result::NotANumber:
        return Outcome::NotANumber;
    case PageComposition::Result::PrinterFailed:
        return printerFailed(page);
    case PageComposition::Result::Composed:
        break;
    }
    if (!m_printer.endDocument())
        return printerFailed(page);
    return Outcome::Printed;
}

PrintJob::Outcome PrintJob::printerFailed(const PageComposition &page)
{
    // Read the reason before the abort clears it.
    const QString reason = m_printer.errorString();
    m_printer.abortDocument();
    m_messages.show(QStringLiteral("The %1 was not printed.\n\n%2").arg(page.what(), reason),
                    m_caption, MessageBox::Icon::Warning);
    return Outcome::PrinterFailed;
}
