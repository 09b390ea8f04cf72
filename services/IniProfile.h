#pragma once
#include "services/IniEntry.h"

#include <QList>
#include <QString>
// Result of a section replacement: ok, or the reason it failed (path and system reason, for a
// message).
struct IniWriteResult
{
    bool ok = true;
    QString error;
};
class IniProfile
{
public:
    virtual ~IniProfile() = default;
    // The value of key in section of the file at filePath, or defaultValue when the file, section
    // or key is missing. Like a C buffer of bufferSize characters with its terminator: at most
    // bufferSize - 1 characters (code points, a surrogate pair is never split) come back.
    virtual QString readString(const QString &filePath, const QString &section, const QString &key,
                               const QString &defaultValue, int bufferSize) const = 0;
    // Every entry of section, in the file's order; empty when the file or section is missing or
    // the file cannot be read.
    virtual QList<IniEntry> readSection(const QString &filePath, const QString &section) const = 0;
    // Replaces the whole section with the entries of block, a run of "key=value" texts each
    // followed by a character of code 0 (trailing empty parts are ignored). Lines of the section
    // that are no entry of the block (comments, other programs' keys) stay, after the entries. A
    // missing file or section is created.
    virtual IniWriteResult replaceSection(const QString &filePath, const QString &section,
                                          const QString &block) = 0;
    // Takes the lines of keys out of section; every other byte of the file stays. A missing file,
    // section or key needs no change and is not written.
    virtual IniWriteResult removeKeys(const QString &filePath, const QString &section,
                                      const QStringList &keys) = 0;
};
