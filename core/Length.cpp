#include "core/Length.h"

#include "core/NumberReading.h"

#include <QPageLayout>
#include <QRectF>

#include <cmath>

std::optional<Length> Length::fromCentimetreText(const QString &text, const QLocale &locale)
{
    const std::optional<double> centimetres = readNumber(text, locale);
    if (!centimetres)
        return std::nullopt;
    const double twips = *centimetres * twipsPerCentimetre;
    if (!std::isfinite(twips))
        return std::nullopt;
    return Length(twips);
}

int Length::pixels() const
{
    return static_cast<int>(std::lround(m_twips / twipsPerPixel));
}

QSizeF paperTwips(const QPageLayout &layout)
{
    // Qt keeps a paper's size in inches to a hundredth only (A4 would come out 0.1 mm short);
    // in millimetres it is exact.
    return layout.fullRect(QPageLayout::Millimeter).size() * Length::fromMillimetres(1).twips();
}

QMarginsF unprintableMarginsTwips(const QPageLayout &layout)
{
    // Printers give their margins in whole points, which Qt would round to a hundredth of an inch.
    QPageLayout inPoints = layout;
    inPoints.setUnits(QPageLayout::Point);
    return inPoints.minimumMargins() * Length::fromInches(1.0 / 72).twips();
}
