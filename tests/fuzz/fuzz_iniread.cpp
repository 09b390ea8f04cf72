// Looks up keys in arbitrary bytes, as start-up does on a damaged or foreign settings file. The
// section and key names come from the input too, so odd names meet odd files.
#include "core/IniText.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The first line names the section and key ("section|key"); the rest is the file.
    const qsizetype newline = input.indexOf('\n');
    const QString names = newline < 0 ? QString() : QString::fromUtf8(input.left(newline));
    const IniText text(newline < 0 ? input : input.mid(newline + 1));
    const QString section = names.section(QLatin1Char('|'), 0, 0);
    const QString key = names.section(QLatin1Char('|'), 1);

    (void)text.value(section, key);
    (void)text.value(QStringLiteral("Sleevit"), QStringLiteral("CoverTyp1"));
    return 0;
}
