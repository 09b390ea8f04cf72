#include "platform/ConfinedPictureLoader.h"

#include "pictures/DecoderAnswer.h"
#include "pictures/PictureDecoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
// Where the helper finds what it is handed.
constexpr int helperFileBytesFd = 3;
constexpr int helperAnswerFd = 4;
// Above the helper's own descriptors, so that placing one there cannot overwrite the other.
constexpr int aboveHelperFds = 10;

// A descriptor closed when it goes out of scope.
class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString notDecoded(const QString &what)
{
    return QStringLiteral("The picture could not be decoded: %1.").arg(what);
}

// The file's bytes in a memory file that can no longer change; -1 with errno set on failure.
int sealedCopy(const QByteArray &bytes)
{
    Fd memory(memfd_create("sleevit picture file", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (memory.get() < 0)
        return -1;
    const char *at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(memory.get(), at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return -1;
        at += written;
        left -= written;
    }
    if (fcntl(memory.get(), F_ADD_SEALS,
              F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        return -1;
    const int moved = fcntl(memory.get(), F_DUPFD_CLOEXEC, aboveHelperFds);
    return moved;
}

// What ended a helper before it answered.
QString howItEnded(int status)
{
    if (WIFSIGNALED(status))
        return QStringLiteral("the decoder stopped (signal %1, %2)")
            .arg(WTERMSIG(status))
            .arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status))));
    return QStringLiteral("the decoder stopped (exit status %1)").arg(WEXITSTATUS(status));
}
} // namespace

ConfinedPictureLoader::ConfinedPictureLoader(QString decoder, std::chrono::milliseconds timeLimit)
    : m_decoder(std::move(decoder))
    , m_timeLimit(timeLimit)
{}

QString ConfinedPictureLoader::besideProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/sleevit-decode");
}

LoadedPicture ConfinedPictureLoader::load(const QString &path)
{
    return loadForScreen(path, QSize());
}

LoadedPicture ConfinedPictureLoader::loadForScreen(const QString &path, const QSize &bound)
{
    const LoadedPicture file = readFile(path);
    if (!file.error.isEmpty())
        return file;
    LoadedPicture decoded = decodeApart(file.fileBytes, bound);
    decoded.fileBytes = file.fileBytes;
    return decoded;
}

LoadedPicture ConfinedPictureLoader::loadWhole(const QByteArray &fileBytes)
{
    LoadedPicture decoded = decodeApart(fileBytes, QSize());
    decoded.fileBytes = fileBytes;
    return decoded;
}

QStringList ConfinedPictureLoader::suffixes() const
{
    return PictureDecoding::suffixes();
}

void ConfinedPictureLoader::stop()
{
    const std::lock_guard<std::mutex> locked(m_helpersLock);
    m_stopped = true;
    for (const pid_t helper : m_helpers)
        kill(helper, SIGKILL);
}

void ConfinedPictureLoader::track(pid_t helper)
{
    const std::lock_guard<std::mutex> locked(m_helpersLock);
    m_helpers.insert(helper);
    if (m_stopped)
        kill(helper, SIGKILL);
}

int ConfinedPictureLoader::endHelper(pid_t helper)
{
    {
        const std::lock_guard<std::mutex> locked(m_helpersLock);
        m_helpers.erase(helper);
    }
    kill(helper, SIGKILL);
    int status = 0;
    while (waitpid(helper, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

LoadedPicture ConfinedPictureLoader::readFile(const QString &path)
{
    LoadedPicture result;
    const QFileInfo info(path);
    // A folder, a pipe or a device would block or never end; only plain files are pictures.
    if (info.exists() && !info.isFile()) {
        result.error = QStringLiteral("It is not a file.");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    result.fileBytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        result.error = file.errorString();
    else if (result.fileBytes.isEmpty())
        result.error = QStringLiteral("The file is empty.");
    return result;
}

LoadedPicture ConfinedPictureLoader::decodeApart(const QByteArray &fileBytes, const QSize &bound)
{
    if (fileBytes.isEmpty())
        return LoadedPicture::failed(QStringLiteral("The file is empty."));
    const Fd fileCopy(sealedCopy(fileBytes));
    if (fileCopy.get() < 0)
        return LoadedPicture::failed(
            notDecoded(QStringLiteral("no memory for the file (%1)").arg(systemError())));
    std::array<int, 2> ends{-1, -1};
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()) != 0)
        return LoadedPicture::failed(notDecoded(systemError()));
    const Fd ours(ends[0]);
    Fd theirs(fcntl(ends[1], F_DUPFD_CLOEXEC, aboveHelperFds));
    close(ends[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileCopy.get(), helperFileBytesFd);
    posix_spawn_file_actions_adddup2(&actions, theirs.get(), helperAnswerFd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The program's threads may block or catch signals; the helper starts plain.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const QByteArray program = QFile::encodeName(m_decoder);
    const QSize wanted = bound.isValid() ? bound : QSize(0, 0);
    const auto cpuSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(m_timeLimit).count() + 1;
    const QByteArray width = QByteArray::number(wanted.width());
    const QByteArray height = QByteArray::number(wanted.height());
    const QByteArray cpu = QByteArray::number(qint64(cpuSeconds));
    char *const arguments[] = {
        const_cast<char *>(program.constData()), const_cast<char *>(width.constData()),
        const_cast<char *>(height.constData()), const_cast<char *>(cpu.constData()), nullptr};
    pid_t helper = 0;
    const int spawned =
        posix_spawn(&helper, program.constData(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        return LoadedPicture::failed(
            notDecoded(QStringLiteral("the decoder %1 could not be started (%2); install "
                                      "Sleevit again")
                           .arg(QDir::toNativeSeparators(m_decoder),
                                QString::fromLocal8Bit(std::strerror(spawned)))));

    track(helper);
    // Only the helper may hold its end: the socket then ends when the helper does.
    theirs.reset();
    QElapsedTimer clock;
    clock.start();
    pollfd answer{ours.get(), POLLIN, 0};
    int ready = 0;
    do {
        const qint64 left = qint64(m_timeLimit.count()) - clock.elapsed();
        ready = left > 0 ? poll(&answer, 1, int(left)) : 0;
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        endHelper(helper);
        return LoadedPicture::failed(
            notDecoded(QStringLiteral("the decoder took too long (more than %1 seconds), "
                                      "and was stopped. The file may be damaged, or made to "
                                      "keep the program busy; choose another copy of the "
                                      "picture")
                           .arg(double(m_timeLimit.count()) / 1000.0)));
    }
    DecoderAnswer taken;
    const bool answered = taken.take(ours.get());
    const int status = endHelper(helper);
    const std::optional<LoadedPicture> result = answered ? taken.result() : std::nullopt;
    if (!result)
        return LoadedPicture::failed(
            notDecoded((answered ? QStringLiteral("the decoder stopped (its answer was not "
                                                  "understood)")
                                 : howItEnded(status)) +
                       QStringLiteral(". The file may be damaged, or made to harm the "
                                      "program; choose another copy of the picture")));
    return *result;
}
