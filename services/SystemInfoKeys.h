#pragma once
// Where the registry records the system information tool: first its full path, else the folder
// that holds it under a fixed file name.
#include <QString>

namespace SystemInfoKeys {
inline const QString toolKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
inline const QString toolValue = QStringLiteral("PATH");
inline const QString folderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
inline const QString folderValue = QStringLiteral("MSINFO");
inline const QString toolFileName = QStringLiteral("MSINFO32.EXE");
} // namespace SystemInfoKeys
