#include "core/PageComposition.h"

#include "core/JobTitle.h"
#include "core/SlotRendering.h"
#include "services/PrinterService.h"

PageComposition PageComposition::fromSlots(const QList<SlotInputs> &printSlots,
                                           const QLocale &locale)
{
    PageComposition page;
    page.m_slots = printSlots;
    page.m_locale = locale;
    return page;
}

PageComposition PageComposition::testSheet()
{
    PageComposition page;
    page.m_testSheet = true;
    return page;
}

PageComposition::Result PageComposition::composeOn(PrinterService &printer) const
{
    if (m_testSheet) {
        printer.setPageCalibrated(false);
        printer.setPageTitle(title());
        return printer.drawTestSheet() ? Result::Composed : Result::PrinterFailed;
    }

    QList<SlotGeometry> geometries;
    for (const SlotInputs &slot : m_slots) {
        const std::optional<SlotGeometry> geometry = slot_measure(slot, m_locale);
        if (!geometry)
            return Result::NotANumber;
        geometries.append(*geometry);
    }
    printer.setPageCalibrated(true);
    printer.setPageTitle(title());
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        if (!slot_draw(m_slots.at(i), geometries.at(i), printer))
            return Result::PrinterFailed;
    }
    return Result::Composed;
}

QString PageComposition::title() const
{
    return m_testSheet ? testSheetTitle() : jobTitle(m_slots);
}

QString PageComposition::what() const
{
    return m_testSheet ? QStringLiteral("test sheet") : QStringLiteral("page");
}
