#pragma once
// Where the program's settings files are read and written: the program folder, or each user's own
// folder when the program folder is read-only.
#include "services/IniProfile.h"

#include <QString>

#include <functional>

class SettingsPlace
{
public:
    virtual ~SettingsPlace() = default;

    // The file to read fileName from (it may not exist).
    virtual QString readPath(const QString &fileName) const = 0;
    // Saves fileName through write, which is given the path of the file to change; the error
    // says which path failed and why.
    virtual IniWriteResult
    save(const QString &fileName,
         const std::function<IniWriteResult(const QString &path)> &write) const = 0;
};
