#include "core/IniText.h"

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

QByteArrayView unquoted(QByteArrayView value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

} // namespace

IniText::IniText(const QByteArray &bytes)
    : m_bytes(bytes)
    , m_encoding(IniEncoding::detect(bytes))
{}

IniText::Line IniText::lineAt(qsizetype start) const
{
    const qsizetype size = m_bytes.size();
    qsizetype end = start;
    while (end < size && m_bytes[end] != '\n' && m_bytes[end] != '\r')
        ++end;
    qsizetype next = end;
    if (next < size && m_bytes[next] == '\r')
        ++next;
    if (next < size && m_bytes[next] == '\n')
        ++next;
    return {start, end, next};
}

QByteArrayView IniText::trimmedContent(const Line &line) const
{
    return trimmed(QByteArrayView(m_bytes).sliced(line.start, line.end - line.start));
}

std::optional<QByteArrayView> IniText::headerName(const Line &line) const
{
    const QByteArrayView text = trimmedContent(line);
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return trimmed(text.sliced(1, close - 1));
}

bool IniText::isSection(const Line &line, const QString &section) const
{
    const auto name = headerName(line);
    return name && m_encoding.decode(*name).compare(section, Qt::CaseInsensitive) == 0;
}

std::optional<QString> IniText::value(const QString &section, const QString &key) const
{
    bool inSection = false;
    for (qsizetype pos = m_encoding.bomLength(); pos < m_bytes.size();) {
        const Line line = lineAt(pos);
        pos = line.next;
        if (headerName(line)) {
            if (inSection)
                return std::nullopt;
            inSection = isSection(line, section);
            continue;
        }
        if (!inSection)
            continue;
        const QByteArrayView text = trimmedContent(line);
        const qsizetype equals = text.indexOf('=');
        if (text.startsWith(';') || equals < 0)
            continue;
        if (m_encoding.decode(trimmed(text.first(equals))).compare(key, Qt::CaseInsensitive) == 0)
            return m_encoding.decode(unquoted(trimmed(text.sliced(equals + 1))));
    }
    return std::nullopt;
}

QByteArray IniText::lineEnding() const
{
    for (qsizetype pos = m_encoding.bomLength(); pos < m_bytes.size();) {
        const Line line = lineAt(pos);
        if (line.next > line.end)
            return line.next - line.end == 2 ? QByteArray("\r\n") : QByteArray("\n");
        pos = line.next;
    }
    return QByteArray("\n");
}

QByteArray IniText::encodedLine(const QString &text, const QByteArray &ending) const
{
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return m_encoding.encode(line) + ending;
}

QByteArray IniText::withSectionReplaced(const QString &section, const QStringList &entries) const
{
    const QByteArray ending = lineEnding();
    QByteArray body;
    for (const QString &entry : entries)
        body += encodedLine(entry, ending);

    // Find the header, then where its body ends: at the next header or the end of the file, less
    // the blank lines just before it.
    std::optional<Line> header;
    qsizetype bodyEnd = m_bytes.size();
    qsizetype blankRunStart = -1;
    for (qsizetype pos = m_encoding.bomLength(); pos < m_bytes.size();) {
        const Line line = lineAt(pos);
        pos = line.next;
        if (!header) {
            if (isSection(line, section))
                header = line;
            continue;
        }
        if (headerName(line)) {
            bodyEnd = line.start;
            break;
        }
        const bool blank = trimmedContent(line).isEmpty();
        if (!blank)
            blankRunStart = -1;
        else if (blankRunStart < 0)
            blankRunStart = line.start;
    }
    if (blankRunStart >= 0)
        bodyEnd = blankRunStart;

    if (!header) {
        QByteArray text = m_bytes;
        if (text.size() > m_encoding.bomLength() && !text.endsWith('\n') && !text.endsWith('\r'))
            text += ending;
        return text + encodedLine(QLatin1Char('[') + section + QLatin1Char(']'), ending) + body;
    }
    QByteArray text = m_bytes.left(header->next);
    if (header->next == header->end)
        text += ending;
    return text + body + m_bytes.sliced(bodyEnd);
}
