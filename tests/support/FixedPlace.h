#pragma once
#include "services/SettingsPlace.h"

#include <QDir>

// Settings files kept in one folder that tests choose, usually a QTemporaryDir.
class FixedPlace final : public SettingsPlace
{
public:
    explicit FixedPlace(QString folder)
        : m_folder(std::move(folder))
    {}
    QString readPath(const QString &fileName) const override
    {
        return m_folder + QDir::separator() + fileName;
    }
    IniWriteResult
    save(const QString &fileName,
         const std::function<IniWriteResult(const QString &path)> &write) const override
    {
        return write(readPath(fileName));
    }

private:
    QString m_folder;
};
