#include "core/CoverType.h"

SlotValues slotValues(const CoverType &type, CoverSlot slot)
{
    const bool a = slot == CoverSlot::A;
    return {type.CoverWidth,
            type.CoverHeight,
            a ? type.CoverXA : type.CoverXB,
            a ? type.CoverYA : type.CoverYB,
            type.CoverRam,
            type.CoverCirkel};
}
