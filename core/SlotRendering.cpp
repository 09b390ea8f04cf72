#include "core/SlotRendering.h"

#include "core/Length.h"
#include "services/PrinterService.h"

namespace {
// The printer service's coordinate unit; 1 is twips.
constexpr int twipsUnit = 1;
constexpr Length frameOutset = Length::fromTwips(5);
constexpr int black = 0;
} // namespace

std::optional<SlotGeometry> slot_measure(const SlotInputs &slot, const QLocale &locale)
{
    SlotGeometry geometry;
    for (auto [text, target] : {std::pair{&slot.width, &geometry.W},
                                {&slot.height, &geometry.H},
                                {&slot.x, &geometry.X},
                                {&slot.y, &geometry.Y}}) {
        const std::optional<Length> value = Length::fromCentimetreText(*text, locale);
        if (!value)
            return std::nullopt;
        *target = *value;
    }
    return geometry;
}

bool slot_draw(const SlotInputs &slot, const SlotGeometry &g, PrinterService &printer)
{
    // The printer service takes its coordinates in twips as single-precision values, each rounded
    // here from the double-precision geometry; only the picture's width and height go unrounded.
    auto f = [](Length value) {
        return static_cast<float>(value.twips());
    };
    if (!printer.setDrawingSetting(twipsUnit))
        return false;
    // A picture drawn whole (stretched, or filling a slot of its own proportions) goes as it
    // always did; a filled or fitted one as the part of it, or beyond it, that its fit puts over
    // the slot.
    const QRectF source =
        slot.fit.sourceRect(QSizeF(g.W.twips(), g.H.twips()), slot.picture.size());
    const bool drawn = source == QRectF(slot.picture.rect())
                           ? printer.drawPicture(slot.picture, slot.pictureFileBytes, f(g.X),
                                                 f(g.Y), g.W.twips(), g.H.twips())
                           : printer.drawPicturePart(slot.picture, slot.pictureFileBytes, f(g.X),
                                                     f(g.Y), g.W.twips(), g.H.twips(), source);
    if (!drawn)
        return false;
    if (slot.frame &&
        !printer.drawBox(f(g.X - frameOutset), f(g.Y - frameOutset), f(g.right() + frameOutset),
                         f(g.bottom() + frameOutset), black))
        return false;
    if (slot.circle && !printer.drawCircle(f(g.X + g.W / 2), f(g.Y + g.H / 2), f(g.W / 2)))
        return false;
    return true;
}
