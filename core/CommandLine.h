#pragma once
// What the program was started with: nothing, or the pictures for slot A and slot B, as the desktop
// hands over the files of "Open With" (Exec=sleevit %F); or a request for the help or the version
// text. Read before any window exists, so that --help, --version and a wrong command line are
// answered also where there is no display.
#include <QString>
#include <QStringList>

struct CommandLine
{
    enum class Action { Run, Help, Version, Refuse };

    Action action = Action::Run;
    // Slot A's picture first, then slot B's; at most two.
    QStringList pictures;
    // For Refuse: one line that says what is wrong, without the program's name.
    QString error;

    // arguments without the program's own name.
    static CommandLine read(const QStringList &arguments);
    static QString helpText();
    static QString versionText(const QString &version);
};
