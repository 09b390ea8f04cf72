#include "platform/ProgramOrUserFolder.h"

#include "platform/FileWriting.h"
#include "services/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

bool writable(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

IniWriteResult makeFolder(const QString &folder)
{
    std::error_code error;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (error)
        return fileFailure(QStringLiteral("Could not create the folder"), folder,
                           QString::fromLocal8Bit(error.message()));
    return {};
}

IniWriteResult copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fileFailure(QStringLiteral("Could not read"), from, source.errorString());
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return fileFailure(QStringLiteral("Could not read"), from, source.errorString());
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly) || !writeAll(target, bytes) || !target.commit())
        return fileFailure(QStringLiteral("Could not write"), to, target.errorString());
    return {};
}

} // namespace

ProgramOrUserFolder::ProgramOrUserFolder(const ProgramFolder &programFolder, QString userFolder)
    : m_programFolder(programFolder)
    , m_userFolder(std::move(userFolder))
{}

QString ProgramOrUserFolder::standardUserFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/sleevit");
}

QString ProgramOrUserFolder::programPath(const QString &fileName) const
{
    return m_programFolder.path() + QDir::separator() + fileName;
}

QString ProgramOrUserFolder::userPath(const QString &fileName) const
{
    return m_userFolder + QDir::separator() + fileName;
}

bool ProgramOrUserFolder::programFolderWritable(const QString &fileName) const
{
    return writable(m_programFolder.path()) || writable(programPath(fileName));
}

QString ProgramOrUserFolder::readPath(const QString &fileName) const
{
    if (!programFolderWritable(fileName) && QFileInfo(userPath(fileName)).isFile())
        return userPath(fileName);
    return programPath(fileName);
}

QString ProgramOrUserFolder::writePath(const QString &fileName) const
{
    return programFolderWritable(fileName) ? programPath(fileName) : userPath(fileName);
}

IniWriteResult
ProgramOrUserFolder::save(const QString &fileName,
                          const std::function<IniWriteResult(const QString &path)> &write) const
{
    const QString target = writePath(fileName);
    if (target == programPath(fileName) || QFileInfo(target).isFile())
        return write(target);

    if (const IniWriteResult made = makeFolder(m_userFolder); !made.ok)
        return made;
    const QString defaults = programPath(fileName);
    const bool copied = QFileInfo::exists(defaults);
    if (copied) {
        if (const IniWriteResult copy = copyFile(defaults, target); !copy.ok)
            return copy;
    }
    const IniWriteResult written = write(target);
    if (!written.ok && copied)
        QFile::remove(target); // the save did not happen: the defaults stay in charge
    return written;
}
