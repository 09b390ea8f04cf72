#pragma once
#include "core/CoverType.h"
#include "services/IniProfile.h"

#include <functional>
#include <optional>

class SettingsPlace;

// Whether two keys of the settings file are the same key: the INI service finds keys regardless
// of case, so a hand-edited "slota" is "SlotA".
bool sameIniKey(const QString &a, const QString &b);

// Saves one entry of a section of the settings file that holds one key per thing (a printer, a
// slot). The section is replaced through the INI service, so every byte outside it stays; the
// section's other entries keep their order and this one goes last. isThisKey tells the entry's
// stored key apart, in whatever spelling the file has it.
IniWriteResult saveSectionEntry(IniProfile &ini, const SettingsPlace &place, const QString &section,
                                const QString &key, const QString &value,
                                const std::function<bool(const QString &storedKey)> &isThisKey);

// Sections that keep one entry per slot name it "SlotA" or "SlotB".
QString slotKey(CoverSlot slot);
// The slot's value in such a section; empty when it has none.
std::optional<QString> findSlotEntry(const IniProfile &ini, const SettingsPlace &place,
                                     const QString &section, CoverSlot slot);
IniWriteResult saveSlotEntry(IniProfile &ini, const SettingsPlace &place, const QString &section,
                             CoverSlot slot, const QString &value);
