#include "core/IniText.h"

#include <QSet>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\v');
}

QStringView trimmed(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

QStringView unquoted(QStringView value)
{
    if (value.size() >= 2 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The key of an entry as the caller wrote it ("key=value"), folded for comparing.
QString foldedKey(QStringView entry)
{
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    return trimmed(equals < 0 ? entry : entry.first(equals)).toString().toCaseFolded();
}

} // namespace

IniText::IniText(const QByteArray &bytes)
    : m_encoding(IniEncoding::detect(bytes))
{
    const QByteArrayView content = QByteArrayView(bytes).sliced(m_encoding.bomLength());
    m_bom = bytes.first(m_encoding.bomLength());
    m_units = m_encoding.units(content);
    if (m_encoding.hasOddByte(content))
        m_oddByte = content.last(1).toByteArray();
}

IniText::Line IniText::lineAt(qsizetype start) const
{
    const qsizetype size = m_units.size();
    qsizetype end = start;
    while (end < size && !isLineBreak(m_units[end]))
        ++end;
    qsizetype next = end;
    if (next < size && m_units[next] == QLatin1Char('\r'))
        ++next;
    if (next < size && m_units[next] == QLatin1Char('\n'))
        ++next;
    return {start, end, next};
}

QStringView IniText::trimmedContent(const Line &line) const
{
    return trimmed(QStringView(m_units).sliced(line.start, line.end - line.start));
}

std::optional<QStringView> IniText::headerName(const Line &line) const
{
    const QStringView text = trimmedContent(line);
    if (!text.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const QStringView name = text.sliced(1);
    const qsizetype close = name.indexOf(QLatin1Char(']'));
    return trimmed(close < 0 ? name : name.first(close));
}

bool IniText::isSection(const Line &line, const QString &section) const
{
    const auto name = headerName(line);
    return name && m_encoding.decode(*name).compare(section, Qt::CaseInsensitive) == 0;
}

std::optional<QStringView> IniText::entryKey(const Line &line) const
{
    const QStringView text = trimmedContent(line);
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (text.startsWith(QLatin1Char(';')) || equals < 0)
        return std::nullopt;
    return trimmed(text.first(equals));
}

std::optional<QString> IniText::value(const QString &section, const QString &key) const
{
    for (const IniEntry &entry : entries(section)) {
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    return std::nullopt;
}

QList<IniEntry> IniText::entries(const QString &section) const
{
    QList<IniEntry> found;
    bool inSection = false;
    for (qsizetype pos = 0; pos < m_units.size();) {
        const Line line = lineAt(pos);
        pos = line.next;
        if (headerName(line)) {
            if (inSection)
                break;
            inSection = isSection(line, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto lineKey = entryKey(line)) {
            const QStringView text = trimmedContent(line);
            const QStringView rest = text.sliced(text.indexOf(QLatin1Char('=')) + 1);
            found.append({m_encoding.decode(*lineKey), m_encoding.decode(unquoted(trimmed(rest)))});
        }
    }
    return found;
}

QString IniText::lineEnding() const
{
    for (qsizetype pos = 0; pos < m_units.size();) {
        const Line line = lineAt(pos);
        if (line.next > line.end)
            return m_units.sliced(line.end, line.next - line.end);
        pos = line.next;
    }
    return QStringLiteral("\n");
}

QByteArray IniText::bytesOf(const IniEncoding &encoding, const QString &units) const
{
    return m_bom + encoding.bytes(units) + m_oddByte;
}

QByteArray IniText::withSectionReplaced(const QString &section, const QStringList &entries) const
{
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    const IniEncoding encoding = m_encoding.forSaving(entries + QStringList{header});
    const QString ending = lineEnding();
    auto encodedLine = [&](QString text) {
        text.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        return encoding.encode(text) + ending;
    };

    QString body;
    QSet<QString> keys;
    for (const QString &entry : entries) {
        body += encodedLine(entry);
        keys.insert(foldedKey(entry));
    }

    // Find the header, then where its body ends: at the next header or the end of the file, less
    // the blank lines just before it. Lines that are no entry of ours go after the new entries.
    std::optional<Line> headerLine;
    qsizetype bodyEnd = m_units.size();
    qsizetype blankRunStart = -1;
    QString keptLines;
    for (qsizetype pos = 0; pos < m_units.size();) {
        const Line line = lineAt(pos);
        pos = line.next;
        if (!headerLine) {
            if (isSection(line, section))
                headerLine = line;
            continue;
        }
        if (headerName(line)) {
            bodyEnd = line.start;
            break;
        }
        if (trimmedContent(line).isEmpty()) {
            if (blankRunStart < 0)
                blankRunStart = line.start;
            continue;
        }
        blankRunStart = -1;
        const auto lineKey = entryKey(line);
        if (lineKey && keys.contains(m_encoding.decode(*lineKey).toCaseFolded()))
            continue;
        keptLines += QStringView(m_units).sliced(line.start, line.next - line.start);
        if (line.next == line.end)
            keptLines += ending;
    }
    if (blankRunStart >= 0)
        bodyEnd = blankRunStart;

    if (!headerLine) {
        QString text = m_units;
        if (!text.isEmpty() && !isLineBreak(text.back()))
            text += ending;
        return bytesOf(encoding, text + encodedLine(header) + body);
    }
    QString text = m_units.first(headerLine->next);
    if (headerLine->next == headerLine->end)
        text += ending;
    text += body + keptLines;
    const QStringView rest = QStringView(m_units).sliced(bodyEnd);
    // A lone CR before a blank line of a lone LF would make one line break of the two.
    if (text.endsWith(QLatin1Char('\r')) && rest.startsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return bytesOf(encoding, text + rest.toString());
}

QByteArray IniText::withKeysRemoved(const QString &section, const QStringList &keys) const
{
    QSet<QString> folded;
    for (const QString &key : keys)
        folded.insert(key.toCaseFolded());

    QString text;
    bool inSection = false;
    bool sectionSeen = false;
    for (qsizetype pos = 0; pos < m_units.size();) {
        const Line line = lineAt(pos);
        pos = line.next;
        if (headerName(line)) {
            // Only the first section of that name is read, so only that one loses the keys.
            inSection = !sectionSeen && isSection(line, section);
            sectionSeen = sectionSeen || inSection;
        } else if (inSection) {
            const auto lineKey = entryKey(line);
            if (lineKey && folded.contains(m_encoding.decode(*lineKey).toCaseFolded()))
                continue;
        }
        text += QStringView(m_units).sliced(line.start, line.next - line.start);
    }
    return bytesOf(m_encoding, text);
}
