#include "core/CoverCatalogue.h"

#include <array>

namespace {
const std::array<CoverType, 4> &builtInTypes()
{
    static const std::array<CoverType, 4> types{{
        {QStringLiteral("Sleevit Front"), QStringLiteral("12"), QStringLiteral("12"),
         QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("15"), 1, 0},
        {QStringLiteral("Sleevit Double Front"), QStringLiteral("24"), QStringLiteral("12"),
         QStringLiteral("4"), QStringLiteral("1"), QString(), QString(), 1, 0},
        {QStringLiteral("Sleevit Back"), QStringLiteral("11,8"), QStringLiteral("15"),
         QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("15"), 1, 0},
        {QStringLiteral("Sleevit CD"), QStringLiteral("11,8"), QStringLiteral("11,8"),
         QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("15"), 0, 1},
    }};
    return types;
}
} // namespace

CoverCatalogue::CoverCatalogue(const QStringList &userNames)
{
    for (const CoverType &type : builtInTypes())
        m_names << type.CoverTyp;
    for (int n = 0; n < userTypeCount; ++n)
        m_names << userNames.value(n);
}

QString CoverCatalogue::name(int entry) const
{
    return m_names.value(entry - 1);
}

QList<int> CoverCatalogue::entries(CoverSlot slot)
{
    QList<int> result;
    for (int entry = 1; entry <= entryCount; ++entry) {
        if (slot == CoverSlot::A || entry != doubleFrontEntry)
            result << entry;
    }
    return result;
}

QStringList CoverCatalogue::names(CoverSlot slot) const
{
    QStringList result;
    for (int entry : entries(slot))
        result << name(entry);
    return result;
}

const CoverType &CoverCatalogue::builtIn(int entry)
{
    return builtInTypes().at(static_cast<size_t>(entry - 1));
}
