// Saves the settings section once or over and over, for tests that kill a save part-way.
// Usage: save_child FILE once|loop
// Each save writes one of two blocks, the one that the file does not hold yet, so every complete
// save changes the file; a fault test compares what it finds with the two complete forms.
#include "platform/IniFile.h"
#include "tests/fault/SaveVariants.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const bool loop = qstrcmp(argv[2], "loop") == 0;
    IniFile ini;
    int round = 0;
    do {
        QFile current(path);
        const bool holdsFirst =
            current.open(QIODevice::ReadOnly) && current.readAll() == SaveVariants::file(0);
        const IniWriteResult result = ini.replaceSection(path, SaveVariants::section(),
                                                         SaveVariants::block(holdsFirst ? 1 : 0));
        if (!result.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(result.error));
            return 1;
        }
        if (++round == 1) {
            std::puts("saved");
            std::fflush(stdout);
        }
    } while (loop);
    return 0;
}
