#pragma once
// Rows that need a user whom file permissions stop, or mounts of their own, while the suite runs
// as root: the test runs the row again in a child process of itself, as the unprivileged user
// "nobody" or in a private mount namespace, and passes or fails with the child. Mounts made there
// vanish with the child and never reach the machine or the tests running beside it.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <unistd.h>

enum class RowNeed {
    Nothing,
    OrdinaryUser, // permissions must stop the process
    OwnMounts,    // the process mounts filesystems
};

namespace IsolatedRow {

// Set in the child, which then runs the row itself.
inline const QString childMarker = QStringLiteral("SLEEVIT_ISOLATED_ROW");

// The command that runs a program with the need met, or none when this process meets it already.
inline QStringList wrapper(RowNeed need)
{
    if (need == RowNeed::Nothing || qEnvironmentVariableIsSet(childMarker.toLatin1().constData()))
        return {};
    const bool root = geteuid() == 0;
    if (need == RowNeed::OrdinaryUser)
        return root ? QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                                  QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                                  QStringLiteral("--")}
                    : QStringList{};
    // Without root, a user namespace may still grant mounts; where it does not, the row runs here
    // and reports that it cannot set up its trouble.
    QStringList unshare{QStringLiteral("unshare")};
    if (!root)
        unshare << QStringLiteral("--map-root-user");
    unshare << QStringLiteral("--mount") << QStringLiteral("--propagation")
            << QStringLiteral("private") << QStringLiteral("--");
    if (!root && QProcess::execute(unshare.first(), unshare.mid(1) << QStringLiteral("true")) != 0)
        return {};
    return unshare;
}

// Runs the current row in a child under the wrapper; true when it passed there without a skip,
// else false with the child's output.
inline bool runInChild(const QStringList &command, QString *output)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(childMarker, QStringLiteral("1"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR")); // owned by this user, refused by another
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(QDir::tempPath());
    // A test without rows is named alone; a row as function:tag.
    QString row = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *tag = QTest::currentDataTag(); tag && *tag)
        row += u':' + QString::fromUtf8(tag);
    child.start(command.first(), command.mid(1) << QCoreApplication::applicationFilePath() << row);
    const bool finished = child.waitForFinished(120000);
    *output = QString::fromLocal8Bit(child.readAll());
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
           !output->contains(QLatin1String("SKIP   :")) &&
           output->contains(QLatin1String("PASS   :"));
}

} // namespace IsolatedRow

// Runs the rest of the current row in a child process that meets the need, when this one does not.
#define ISOLATE_ROW(need)                                                                          \
    do {                                                                                           \
        const QStringList isolatedRowWrapper = IsolatedRow::wrapper(need);                         \
        if (!isolatedRowWrapper.isEmpty()) {                                                       \
            QString isolatedRowOutput;                                                             \
            QVERIFY2(IsolatedRow::runInChild(isolatedRowWrapper, &isolatedRowOutput),              \
                     qPrintable(isolatedRowOutput));                                               \
            return;                                                                                \
        }                                                                                          \
    } while (false)
