#include "core/SettingsFile.h"

#include "core/UserTypesFile.h"
#include "services/ProgramFolder.h"

#include <QDir>

QString settingsFilePath(const ProgramFolder &folder)
{
    return folder.path() + QDir::separator() + UserTypesFile::fileName;
}
