#pragma once
#include "services/IniProfile.h"

// The profile service over real files. A read that meets any trouble (no file, no access, bytes
// that are not text) yields the default. A save reads the whole file, changes the section in
// memory and writes the result beside the old file before renaming it over, so a failed save
// leaves the old file whole. Only where that cannot be done, in a folder that takes no new file or
// for a file that is a mount point, a writable file is written where it is. A failure comes back
// with the path and the system's reason.
class IniFile final : public IniProfile
{
public:
    QString readString(const QString &filePath, const QString &section, const QString &key,
                       const QString &defaultValue, int bufferSize) const override;
    QList<IniEntry> readSection(const QString &filePath, const QString &section) const override;
    IniWriteResult replaceSection(const QString &filePath, const QString &section,
                                  const QString &block) override;
    IniWriteResult removeKeys(const QString &filePath, const QString &section,
                              const QStringList &keys) override;
};
