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
    return layout.fullRect(QPageLayout::Inch).size() * Length::fromInches(1).twips();
}

QMarginsF unprintableMarginsTwips(const QPageLayout &layout)
{
    QPageLayout inInches = layout;
    inInches.setUnits(QPageLayout::Inch);
    return inInches.minimumMargins() * Length::fromInches(1).twips();
}
