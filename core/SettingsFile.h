#pragma once
#include <QString>

class ProgramFolder;

// The one settings file, Sleevit.ini in the program's folder: the user cover types and the printer
// calibrations are kept there, and both are read and written at this path.
QString settingsFilePath(const ProgramFolder &folder);
