#include "core/PrintJob.h"

#include "core/SlotRendering.h"
#include "services/MessageBox.h"
#include "services/PrinterDialog.h"
#include "services/PrinterService.h"

PrintJob::PrintJob(PrinterDialog &dialog, PrinterService &printer, MessageBox &messages)
    : m_dialog(dialog)
    , m_printer(printer)
    , m_messages(messages)
{}

PrintJob::Outcome PrintJob::run(const QList<SlotInputs> &printSlots, const QLocale &locale)
{
    m_dialog.setTitle(QStringLiteral("Print"));
    m_dialog.setCancelError(true);
    if (!m_dialog.showPrinter())
        return Outcome::Cancelled;

    QList<SlotGeometry> geometries;
    for (const SlotInputs &slot : printSlots) {
        const std::optional<SlotGeometry> geometry = slot_measure(slot, locale);
        if (!geometry)
            return Outcome::NotANumber;
        geometries.append(*geometry);
    }

    for (qsizetype i = 0; i < printSlots.size(); ++i) {
        if (!slot_draw(printSlots.at(i), geometries.at(i), m_printer))
            return printerFailed();
    }
    if (!m_printer.endDocument())
        return printerFailed();
    return Outcome::Printed;
}

PrintJob::Outcome PrintJob::printerFailed()
{
    // Read the reason before the abort clears it.
    const QString reason = m_printer.errorString();
    m_printer.abortDocument();
    m_messages.show(QStringLiteral("The page was not printed.\n\n%1").arg(reason),
                    QStringLiteral("Print"), MessageBox::Icon::Warning);
    return Outcome::PrinterFailed;
}
