// Replaces the section of an arbitrary settings file and checks that the section reads back
// exactly what was written.
#include "core/IniText.h"
#include "tests/fuzz/Require.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const IniText text(bytes);
    const QString section = QStringLiteral("Sleevit");

    // Values made from the input's own bytes, limited to what a field can hold and read back
    // unchanged: no blanks at the ends, no surrounding quotes.
    QStringList entries;
    for (int n = 1; n <= 5; ++n) {
        QString value;
        for (qsizetype i = n; i < bytes.size() && value.size() < 19; i += 7) {
            const char c = bytes.at(i);
            if (c >= '0' && c <= 'z' && c != '=' && c != '\'' && c != '"' && c != ';')
                value += QLatin1Char(c);
        }
        entries << QStringLiteral("CoverTyp%1=%2").arg(n).arg(value);
    }
    const QByteArray saved = text.withSectionReplaced(section, entries);
    const IniText reread(saved);
    for (int n = 1; n <= 5; ++n) {
        const QString expected = entries.at(n - 1).section(QLatin1Char('='), 1);
        require(reread.value(section, QStringLiteral("CoverTyp%1").arg(n)) == expected);
    }
    return 0;
}
