#include "core/JobTitle.h"

namespace {
const QString prefix = QStringLiteral("Sleevit: ");
}

QString jobTitle(const QList<SlotInputs> &printSlots)
{
    QStringList names;
    for (const SlotInputs &slot : printSlots)
        names << (slot.pictureName.isEmpty() ? QStringLiteral("placeholder picture")
                                             : slot.pictureName);
    return prefix + names.join(QStringLiteral(", "));
}

QString testSheetTitle()
{
    return prefix + QStringLiteral("test sheet");
}
