#include "core/PageComposition.h"

#include "core/JobTitle.h"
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

    const std::optional<QList<SlotLayout>> layouts = measuredSlots();
    if (!layouts)
        return Result::NotANumber;
    printer.setPageCalibrated(true);
    printer.setPageTitle(title());
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        if (!slot_draw(m_slots.at(i), layouts->at(i).cover, printer))
            return Result::PrinterFailed;
    }
    return Result::Composed;
}

std::optional<QList<SlotLayout>> PageComposition::measuredSlots() const
{
    if (m_testSheet)
        return std::nullopt;
    QList<SlotLayout> layouts;
    for (const SlotInputs &slot : m_slots) {
        const std::optional<SlotGeometry> geometry = slot_measure(slot, m_locale);
        if (!geometry)
            return std::nullopt;
        layouts.append(slot_layout(slot, *geometry));
    }
    return layouts;
}

QString PageComposition::title() const
{
    return m_testSheet ? testSheetTitle() : jobTitle(m_slots);
}

QString PageComposition::what() const
{
    return m_testSheet ? QStringLiteral("test sheet") : QStringLiteral("page");
}
