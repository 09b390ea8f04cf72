// Replaces the section of an arbitrary settings file and checks that the section reads back
// exactly what was written, and that saving the same entries again changes nothing.
#include "core/IniText.h"
#include "tests/fuzz/Require.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

namespace {

// A character for a value, made from one input byte: a printable one that reads back unchanged at
// either end of a value, or a letter beyond ASCII. Windows-1252 files get ASCII only: their new
// bytes, with no other letter beyond ASCII left in the file, may form UTF-8 by chance.
QString valueCharacter(char c, bool windows1252)
{
    if (c >= '0' && c <= 'z' && c != '=' && c != '\'' && c != '"' && c != ';')
        return QString(QLatin1Char(c));
    if (windows1252)
        return QString();
    switch (c) {
    case '{':
        return QStringLiteral("å");
    case '|':
        return QStringLiteral("€");
    case '}':
        return QStringLiteral("ж");
    case '~':
        return QStringLiteral("Ã©");
    default:
        return QString();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const IniText text(bytes);
    const QString section = QStringLiteral("Sleevit");
    const bool windows1252 = IniEncoding::detect(bytes).form() == IniEncoding::Form::Windows1252;

    // Values made from the input's own bytes, limited to what a field can hold.
    QStringList entries;
    for (int n = 1; n <= 5; ++n) {
        QString value;
        for (qsizetype i = n; i < bytes.size() && value.size() < 19; i += 7)
            value += valueCharacter(bytes.at(i), windows1252);
        entries << QStringLiteral("CoverTyp%1=%2").arg(n).arg(value);
    }
    const QByteArray saved = text.withSectionReplaced(section, entries);
    const IniText reread(saved);
    for (int n = 1; n <= 5; ++n) {
        const QString expected = entries.at(n - 1).section(QLatin1Char('='), 1);
        require(reread.value(section, QStringLiteral("CoverTyp%1").arg(n)) == expected);
    }
    require(reread.withSectionReplaced(section, entries) == saved);
    return 0;
}
