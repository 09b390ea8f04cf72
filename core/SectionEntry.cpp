#include "core/SectionEntry.h"

#include "core/UserTypesFile.h"
#include "services/SettingsPlace.h"

bool sameIniKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

IniWriteResult saveSectionEntry(IniProfile &ini, const SettingsPlace &place, const QString &section,
                                const QString &key, const QString &value,
                                const std::function<bool(const QString &storedKey)> &isThisKey)
{
    QString block;
    for (const IniEntry &entry :
         ini.readSection(place.readPath(UserTypesFile::fileName), section)) {
        if (!isThisKey(entry.key))
            block += entry.key + QLatin1Char('=') + entry.value + QChar(0);
    }
    block += key + QLatin1Char('=') + value + QChar(0);
    return place.save(UserTypesFile::fileName, [&](const QString &path) {
        return ini.replaceSection(path, section, block);
    });
}

namespace {
bool isSlotKey(const QString &storedKey, CoverSlot slot)
{
    return sameIniKey(storedKey, slotKey(slot));
}
} // namespace

QString slotKey(CoverSlot slot)
{
    return slot == CoverSlot::A ? QStringLiteral("SlotA") : QStringLiteral("SlotB");
}

std::optional<QString> findSlotEntry(const IniProfile &ini, const SettingsPlace &place,
                                     const QString &section, CoverSlot slot)
{
    for (const IniEntry &entry :
         ini.readSection(place.readPath(UserTypesFile::fileName), section)) {
        if (isSlotKey(entry.key, slot))
            return entry.value;
    }
    return std::nullopt;
}

IniWriteResult saveSlotEntry(IniProfile &ini, const SettingsPlace &place, const QString &section,
                             CoverSlot slot, const QString &value)
{
    return saveSectionEntry(
        ini, place, section, slotKey(slot), value,
        [slot](const QString &storedKey) { return isSlotKey(storedKey, slot); });
}
