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
