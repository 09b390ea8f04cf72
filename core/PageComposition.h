#pragma once
// One page, composed in one place and then printed or previewed: the slots of a print command,
// every one measured before any is drawn and then drawn in order (later slots cover earlier
// ones), or the printer calibration's test sheet. Composing draws on a PrinterService: the
// printer's, which prints the page at endDocument(), or a PageRecorder, which keeps it for the
// print preview. Whether the page goes through the printer's calibration is decided here too.
#include "core/SlotInputs.h"
#include "core/SlotRendering.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

class PrinterService;

class PageComposition
{
public:
    enum class Result { Composed, NotANumber, PrinterFailed };

    static PageComposition fromSlots(const QList<SlotInputs> &printSlots,
                                     const QLocale &locale = QLocale());
    // Measures the printer as it is, so it never goes through a calibration.
    static PageComposition testSheet();

    // Draws the page on the printer service's open page; neither ends nor drops it. A field that
    // is not a number draws nothing at all.
    Result composeOn(PrinterService &printer) const;
    // What each slot draws and where, in the order drawn; empty when a field is not a number, and
    // for the test sheet, which has no slots.
    std::optional<QList<SlotLayout>> measuredSlots() const;

    // The name the page goes by in the printer's queue and as a PDF's Title (see JobTitle).
    QString title() const;
    // What the page is, for a message: "page" or "test sheet".
    QString what() const;

private:
    PageComposition() = default;

    QList<SlotInputs> m_slots;
    QLocale m_locale;
    bool m_testSheet = false;
};
