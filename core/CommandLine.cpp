#include "core/CommandLine.h"

namespace {
constexpr qsizetype maxPictures = 2; // slot A and slot B

CommandLine answer(CommandLine::Action action, const QString &error = QString())
{
    CommandLine result;
    result.action = action;
    result.error = error;
    return result;
}
} // namespace

CommandLine CommandLine::read(const QStringList &arguments)
{
    CommandLine result;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        if (!optionsEnded && argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
            if (argument == QLatin1String("--")) {
                optionsEnded = true;
                continue;
            }
            if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
                return answer(Action::Help);
            if (argument == QLatin1String("--version"))
                return answer(Action::Version);
            return answer(Action::Refuse, QStringLiteral("unknown option '%1'").arg(argument));
        }
        if (argument.isEmpty())
            return answer(Action::Refuse, QStringLiteral("an empty picture file name"));
        if (result.pictures.size() == maxPictures)
            return answer(
                Action::Refuse,
                QStringLiteral("too many pictures: '%1' (one for slot A and one for slot B)")
                    .arg(argument));
        result.pictures << argument;
    }
    return result;
}

QString CommandLine::helpText()
{
    return QStringLiteral(
        "Usage: sleevit [PICTURE_A [PICTURE_B]]\n"
        "Print CD covers, tray cards and disc labels at their exact size.\n"
        "\n"
        "  PICTURE_A      the picture for slot A\n"
        "  PICTURE_B      the picture for slot B\n"
        "  -h, --help     show this help and exit\n"
        "      --version  show the version and exit\n"
        "  --             take the names that follow as pictures, also when they begin with -\n");
}

QString CommandLine::versionText(const QString &version)
{
    return QStringLiteral("Sleevit %1\n").arg(version);
}
