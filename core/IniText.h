#pragma once
#include "core/IniEncoding.h"
#include "services/IniEntry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The raw bytes of a settings file, read and edited in memory the way the Windows profile functions
// read such files: section and key names match regardless of case, blanks (space, tab, vertical
// tab) around names and values are ignored, a value in matching quotes comes back without them,
// lines starting with ";" are comments, a line starting with "[" is a section header even without
// its closing bracket, and the first matching section and the first matching key win. Lines end
// with CR LF, LF or a lone CR. Any bytes at all are accepted; what cannot be read as an entry is
// passed over.
class IniText
{
public:
    explicit IniText(const QByteArray &bytes);

    // The value of key in section, or nothing when the section or key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;

    // The keys and values of section in the file's order, a key that comes twice included; empty
    // when the section is missing.
    QList<IniEntry> entries(const QString &section) const;

    // The file with the body of section (the lines after its header up to the next header)
    // replaced by entries, one per line. Lines of the body that are neither blank nor one of the
    // entries' keys (comments, other programs' keys) follow the entries in their order. The header
    // line and blank lines standing just before the next header are kept, and so is every byte
    // outside the body. A missing section is appended at the end. New lines use the file's line
    // ending and encoding; CR and LF inside an entry become blanks, so an entry can never add a
    // line.
    QByteArray withSectionReplaced(const QString &section, const QStringList &entries) const;

    // The file without the lines of section whose key is one of keys; every other byte stays.
    QByteArray withKeysRemoved(const QString &section, const QStringList &keys) const;

private:
    // Content is [start, end), the line ending [end, next), in code units.
    struct Line
    {
        qsizetype start;
        qsizetype end;
        qsizetype next;
    };

    Line lineAt(qsizetype start) const;
    // The line's content without the blanks at its ends.
    QStringView trimmedContent(const Line &line) const;
    // The trimmed name after the "[" of a section header line, up to its "]" if it has one; nothing
    // for other lines.
    std::optional<QStringView> headerName(const Line &line) const;
    bool isSection(const Line &line, const QString &section) const;
    // The trimmed key of an entry line; nothing for comments and lines without "=".
    std::optional<QStringView> entryKey(const Line &line) const;
    QString lineEnding() const;
    QByteArray bytesOf(const IniEncoding &encoding, const QString &units) const;

    QByteArray m_bom;
    QString m_units;
    // A last odd byte of a UTF-16 file: no unit, but kept at the end.
    QByteArray m_oddByte;
    IniEncoding m_encoding;
};
