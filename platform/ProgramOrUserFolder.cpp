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

// Copies an open source file to the path to.
IniWriteResult copyFile(QFile &source, const QString &to)
{
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return fileFailure(QStringLiteral("Could not read"), source.fileName(),
                           source.errorString());
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly) || !writeAll(target, bytes) || !target.commit())
        return fileFailure(QStringLiteral("Could not write"), to, target.errorString());
    return {};
}

} // namespace

ProgramOrUserFolder::ProgramOrUserFolder(const ProgramFolder &programFolder, QString userFolder,
                                         ProgramFolderUse use)
    : m_programFolder(programFolder)
    , m_userFolder(std::move(userFolder))
    , m_use(use)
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

bool ProgramOrUserFolder::savesInProgramFolder(const QString &fileName) const
{
    if (m_use == ProgramFolderUse::DefaultsOnly)
        return false;
    return writable(m_programFolder.path()) || writable(programPath(fileName));
}

QString ProgramOrUserFolder::readPath(const QString &fileName) const
{
    if (!savesInProgramFolder(fileName) && QFileInfo(userPath(fileName)).isFile())
        return userPath(fileName);
    return programPath(fileName);
}

QString ProgramOrUserFolder::writePath(const QString &fileName) const
{
    return savesInProgramFolder(fileName) ? programPath(fileName) : userPath(fileName);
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
    // The user's file starts from what reading found: the program folder's file, or nothing when
    // there is none or it cannot be opened (an installer's file kept from this user reads as the
    // built-in defaults, and saving must not depend on it).
    QFile defaults(programPath(fileName));
    const bool copied = defaults.open(QIODevice::ReadOnly);
    if (copied) {
        if (const IniWriteResult copy = copyFile(defaults, target); !copy.ok)
            return copy;
    }
    const IniWriteResult written = write(target);
    if (!written.ok && copied)
        QFile::remove(target); // the save did not happen: the defaults stay in charge
    return written;
}
