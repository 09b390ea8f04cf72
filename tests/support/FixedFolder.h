#pragma once
#include "services/ProgramFolder.h"

// A program folder that tests choose, usually a QTemporaryDir.
class FixedFolder final : public ProgramFolder
{
public:
    explicit FixedFolder(QString path)
        : m_path(std::move(path))
    {}
    QString path() const override { return m_path; }

private:
    QString m_path;
};
