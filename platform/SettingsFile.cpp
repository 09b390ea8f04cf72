#include "platform/SettingsFile.h"

#include "platform/ProgramFolder.h"

#include <QDir>

QString settingsFilePath(const ProgramFolder &folder)
{
    return folder.path() + QDir::separator() + QStringLiteral("Sleevit.ini");
}
