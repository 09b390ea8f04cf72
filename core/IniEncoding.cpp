#include "core/IniEncoding.h"

#include <QList>

namespace {

const QByteArrayView utf8Bom("\xEF\xBB\xBF");
const QByteArrayView utf16LeBom("\xFF\xFE");
const QByteArrayView utf16BeBom("\xFE\xFF");

// Windows-1252 bytes 0x80 to 0x9F. The five codes that the code page leaves undefined map to the
// C1 control of the same number, so that they survive a read and a save unchanged.
const char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char cp1252Byte(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (int i = 0; i < 32; ++i) {
        if (cp1252High[i] == codePoint)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

bool fitsWindows1252(QStringView text)
{
    for (const char32_t codePoint : text.toUcs4()) {
        if (cp1252Byte(codePoint) == '?' && codePoint != U'?')
            return false;
    }
    return true;
}

bool isAscii(QByteArrayView bytes)
{
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

IniEncoding::IniEncoding(Form form, qsizetype bomLength)
    : m_form(form)
    , m_bomLength(bomLength)
{}

IniEncoding IniEncoding::detect(QByteArrayView bytes)
{
    if (bytes.startsWith(utf16LeBom))
        return IniEncoding(Form::Utf16LE, utf16LeBom.size());
    if (bytes.startsWith(utf16BeBom))
        return IniEncoding(Form::Utf16BE, utf16BeBom.size());
    if (bytes.startsWith(utf8Bom)) {
        const bool utf8 = isValidUtf8(bytes.sliced(utf8Bom.size()));
        return IniEncoding(utf8 ? Form::Utf8 : Form::Windows1252, utf8Bom.size());
    }
    if (isAscii(bytes))
        return IniEncoding(Form::Ascii, 0);
    return IniEncoding(isValidUtf8(bytes) ? Form::Utf8 : Form::Windows1252, 0);
}

bool IniEncoding::isValidUtf8(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length;
        char32_t codePoint;
        char32_t smallest;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
            smallest = 0x10000;
        } else {
            return false;
        }
        if (size - i < length)
            return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
        if (codePoint < smallest || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

QString IniEncoding::units(QByteArrayView content) const
{
    if (!isUtf16())
        return QString::fromLatin1(content);
    QString units(content.size() / 2, Qt::Uninitialized);
    const bool littleEndian = m_form == Form::Utf16LE;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(content[2 * i]);
        const auto second = static_cast<unsigned char>(content[2 * i + 1]);
        units[i] = littleEndian ? QChar(first, second) : QChar(second, first);
    }
    return units;
}

bool IniEncoding::hasOddByte(QByteArrayView content) const
{
    return isUtf16() && content.size() % 2 != 0;
}

QByteArray IniEncoding::bytes(QStringView units) const
{
    if (!isUtf16())
        return units.toLatin1();
    QByteArray bytes(2 * units.size(), Qt::Uninitialized);
    const bool littleEndian = m_form == Form::Utf16LE;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const char low = static_cast<char>(units[i].cell());
        const char high = static_cast<char>(units[i].row());
        bytes[2 * i] = littleEndian ? low : high;
        bytes[2 * i + 1] = littleEndian ? high : low;
    }
    return bytes;
}

QString IniEncoding::decode(QStringView units) const
{
    if (isUtf16())
        return units.toString();
    if (m_form == Form::Utf8)
        return QString::fromUtf8(units.toLatin1());
    QString text(units.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i].unicode();
        text[i] = (unit >= 0x80 && unit < 0xA0) ? QChar(cp1252High[unit - 0x80]) : QChar(unit);
    }
    return text;
}

QString IniEncoding::encode(QStringView text) const
{
    if (isUtf16())
        return text.toString();
    if (m_form == Form::Utf8)
        return QString::fromLatin1(text.toUtf8());
    QString units;
    units.reserve(text.size());
    for (const char32_t codePoint : text.toUcs4())
        units.append(QLatin1Char(cp1252Byte(codePoint)));
    return units;
}

IniEncoding IniEncoding::forSaving(const QStringList &texts) const
{
    if (m_form != Form::Ascii)
        return *this;
    const IniEncoding utf8(Form::Utf8, m_bomLength);
    const IniEncoding windows1252(Form::Windows1252, m_bomLength);
    QByteArray bytes;
    for (const QString &text : texts) {
        if (!fitsWindows1252(text))
            return utf8;
        bytes += windows1252.bytes(windows1252.encode(text)) + '\n';
    }
    // Windows-1252 bytes that happen to form UTF-8 ("Ã©") would read back as UTF-8.
    if (!isAscii(bytes) && isValidUtf8(bytes))
        return utf8;
    return windows1252;
}
