#pragma once
// A settings path with one kind of trouble in the way of saving it, for tests that show a failed
// save touches nothing and is reported.
#include "support/IsolatedRow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMetaType>
#include <QProcess>

#include <csignal>
#include <sys/resource.h>

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file and folder under dir with its content, to show that a failed save touched nothing.
inline QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        entries.insert(info.filePath(),
                       info.isDir() ? QByteArrayLiteral("<folder>") : readFile(info.filePath()));
    }
    return entries;
}

enum class Trouble {
    MissingFile,
    MissingFolder,
    DirectoryAtPath,
    ParentIsRegularFile,
    UnreadableFile,
    ReadOnlyFolder,               // neither the folder nor the file in it may be written
    ReadOnlyFolderNoFile,         // a folder that takes no new file, and no file in it yet
    ReadOnlyFolderUnreadableFile, // a folder that takes no new file, with a file none may read
    WritableFileInReadOnlyFolder, // the folder takes no new file, but the file may be written
    WritableFileInReadOnlyFolderDiskFull, // the same, and writes past 16 bytes fail
    FileIsMountPoint, // the file is mounted over, so it cannot be renamed over; needs the right
                      // to mount
    FileSizeLimit,
    FullFilesystem,     // a small filesystem of its own, filled up; needs the right to mount
    ReadOnlyFilesystem, // the folder mounted read-only; needs the right to mount
};

// What the process that sets up the trouble must be.
inline RowNeed needOf(Trouble trouble)
{
    switch (trouble) {
    case Trouble::UnreadableFile:
    case Trouble::ReadOnlyFolder:
    case Trouble::ReadOnlyFolderNoFile:
    case Trouble::ReadOnlyFolderUnreadableFile:
    case Trouble::WritableFileInReadOnlyFolder:
    case Trouble::WritableFileInReadOnlyFolderDiskFull:
        return RowNeed::OrdinaryUser;
    case Trouble::FileIsMountPoint:
    case Trouble::FullFilesystem:
    case Trouble::ReadOnlyFilesystem:
        return RowNeed::OwnMounts;
    default:
        return RowNeed::Nothing;
    }
}

// A settings path inside dir with one kind of trouble in the way. Permissions, the file size limit
// and the mounts over a file or a folder that is already there are put in place by apply() and
// taken away by lift() or at the latest by the destructor.
class Scene
{
public:
    Scene(Trouble trouble, const QString &dir)
        : m_trouble(trouble)
    {
        const QByteArray original("[Other]\nA=1\n[Sleevit]\nCoverTyp1=old\n");
        m_path = dir + QStringLiteral("/Sleevit.ini");
        switch (trouble) {
        case Trouble::MissingFile:
            break;
        case Trouble::MissingFolder:
            m_path = dir + QStringLiteral("/missing/Sleevit.ini");
            break;
        case Trouble::DirectoryAtPath:
            QDir(dir).mkdir(QStringLiteral("Sleevit.ini"));
            writeFile(m_path + QStringLiteral("/keep.txt"), original);
            break;
        case Trouble::ParentIsRegularFile:
            writeFile(dir + QStringLiteral("/notAFolder"), original);
            m_path = dir + QStringLiteral("/notAFolder/Sleevit.ini");
            break;
        case Trouble::UnreadableFile:
        case Trouble::FileSizeLimit:
            writeFile(m_path, original);
            break;
        case Trouble::ReadOnlyFolderNoFile:
            QDir(dir).mkdir(QStringLiteral("locked"));
            m_path = dir + QStringLiteral("/locked/Sleevit.ini");
            break;
        case Trouble::ReadOnlyFolder:
        case Trouble::ReadOnlyFolderUnreadableFile:
            QDir(dir).mkdir(QStringLiteral("locked"));
            m_path = dir + QStringLiteral("/locked/Sleevit.ini");
            writeFile(m_path, original);
            break;
        case Trouble::WritableFileInReadOnlyFolder:
        case Trouble::WritableFileInReadOnlyFolderDiskFull:
            QDir(dir).mkdir(QStringLiteral("locked"));
            m_path = dir + QStringLiteral("/locked/Sleevit.ini");
            [[fallthrough]];
        case Trouble::FileIsMountPoint:
            writeFile(m_path, original);
            // What a mount puts in the file's place, where permissions do not stop this user or
            // the trouble is a mount.
            m_standIn = dir + QStringLiteral("/stand-in.ini");
            writeFile(m_standIn, original);
            break;
        case Trouble::FullFilesystem: {
            m_mountPoint = dir + QStringLiteral("/small");
            m_path = m_mountPoint + QStringLiteral("/Sleevit.ini");
            QDir(dir).mkdir(QStringLiteral("small"));
            if (!run({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
                      QStringLiteral("-o"), QStringLiteral("size=64k"), QStringLiteral("tmpfs"),
                      m_mountPoint}))
                break;
            m_mounted = true;
            writeFile(m_path, original);
            // Fill every block that is left, so no new file can take a byte.
            QFile filler(m_mountPoint + QStringLiteral("/filler"));
            if (filler.open(QIODevice::WriteOnly)) {
                const QByteArray block(512, 'x');
                while (filler.write(block) == block.size() && filler.flush()) {
                }
            }
            break;
        }
        case Trouble::ReadOnlyFilesystem:
            m_mountPoint = dir + QStringLiteral("/readonly");
            m_path = m_mountPoint + QStringLiteral("/Sleevit.ini");
            QDir(dir).mkdir(QStringLiteral("readonly"));
            writeFile(m_path, original);
            m_mounted = run(
                {QStringLiteral("mount"), QStringLiteral("--bind"), m_mountPoint, m_mountPoint});
            if (m_mounted && !run({QStringLiteral("mount"), QStringLiteral("-o"),
                                   QStringLiteral("remount,bind,ro"), m_mountPoint}))
                unmount();
            break;
        }
    }
    ~Scene()
    {
        lift();
        unmount();
    }

    QString path() const { return m_path; }

    // False when this user's rights make the trouble ineffective (root ignores permissions) or
    // impossible to set up (only root may mount).
    bool apply()
    {
        m_applied = true;
        switch (m_trouble) {
        case Trouble::UnreadableFile: {
            QFile::setPermissions(m_path, QFileDevice::Permissions());
            QFile file(m_path);
            if (file.open(QIODevice::ReadOnly)) {
                lift();
                return false;
            }
            break;
        }
        case Trouble::ReadOnlyFolder:
        case Trouble::ReadOnlyFolderUnreadableFile:
            QFile::setPermissions(m_path, m_trouble == Trouble::ReadOnlyFolder
                                              ? QFileDevice::ReadOwner
                                              : QFileDevice::Permissions());
            if (!lockFolder()) {
                lift();
                return false;
            }
            break;
        case Trouble::ReadOnlyFolderNoFile:
            if (!lockFolder()) {
                lift();
                return false;
            }
            break;
        case Trouble::WritableFileInReadOnlyFolder:
        case Trouble::WritableFileInReadOnlyFolderDiskFull:
            // Permissions stop an ordinary user; root needs a read-only mount of the folder with
            // a writable file mounted over the settings file.
            if (!lockFolder()) {
                QFile::setPermissions(QFileInfo(m_path).path(), allOwner);
                const QString folder = QFileInfo(m_path).path();
                const QString bind = QStringLiteral("--bind");
                if (!mount({bind, folder, folder}) ||
                    !run({QStringLiteral("mount"), QStringLiteral("-o"),
                          QStringLiteral("remount,bind,ro"), folder}) ||
                    !mount({bind, m_standIn, m_path})) {
                    lift();
                    return false;
                }
            }
            if (m_trouble == Trouble::WritableFileInReadOnlyFolderDiskFull)
                limitFileSize();
            break;
        case Trouble::FileIsMountPoint:
            if (!mount({QStringLiteral("--bind"), m_standIn, m_path})) {
                lift();
                return false;
            }
            break;
        case Trouble::FileSizeLimit:
            limitFileSize();
            break;
        case Trouble::FullFilesystem:
        case Trouble::ReadOnlyFilesystem:
            return m_mounted;
        default:
            break;
        }
        return true;
    }

    void lift()
    {
        if (!m_applied)
            return;
        m_applied = false;
        if (m_sizeLimited) {
            setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            std::signal(SIGXFSZ, m_oldSignal);
            m_sizeLimited = false;
        }
        switch (m_trouble) {
        case Trouble::UnreadableFile:
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            break;
        case Trouble::ReadOnlyFolder:
        case Trouble::ReadOnlyFolderNoFile:
        case Trouble::ReadOnlyFolderUnreadableFile:
        case Trouble::WritableFileInReadOnlyFolder:
        case Trouble::WritableFileInReadOnlyFolderDiskFull:
            QFile::setPermissions(QFileInfo(m_path).path(), allOwner);
            if (QFileInfo::exists(m_path))
                QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            unmount();
            break;
        case Trouble::FileIsMountPoint:
            unmount();
            break;
        default:
            break;
        }
    }

private:
    static constexpr auto allOwner =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

    // Takes the right to add files away from the settings file's folder; false when that does not
    // stop this user.
    bool lockFolder()
    {
        const QString folder = QFileInfo(m_path).path();
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile probe(folder + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

    // A full disk, as far as the writer can tell: writes past 16 bytes fail.
    void limitFileSize()
    {
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        rlimit limit = m_oldLimit;
        limit.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &limit);
        m_sizeLimited = true;
    }

    // Mounts with the given arguments; the mount point is the last. Taken away by unmount().
    bool mount(const QStringList &arguments)
    {
        if (!run(QStringList{QStringLiteral("mount")} + arguments))
            return false;
        m_extraMounts << arguments.last();
        return true;
    }

    static bool run(const QStringList &command)
    {
        QProcess process;
        process.start(command.first(), command.mid(1));
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    void unmount()
    {
        while (!m_extraMounts.isEmpty())
            run({QStringLiteral("umount"), m_extraMounts.takeLast()});
        if (m_mounted)
            run({QStringLiteral("umount"), m_mountPoint});
        m_mounted = false;
    }

    Trouble m_trouble;
    QString m_path;
    QString m_mountPoint;
    bool m_mounted = false;
    QString m_standIn;
    QStringList m_extraMounts;
    bool m_applied = false;
    bool m_sizeLimited = false;
    rlimit m_oldLimit{};
    void (*m_oldSignal)(int) = SIG_DFL;
};

Q_DECLARE_METATYPE(Trouble)
