#pragma once
// Rows that need a user whom file permissions stop, or mounts of their own, while the suite runs
// as root: the test runs the row again in a child process of itself, as the unprivileged user
// "nobody" or in a private mount namespace, and passes or fails with the child. Mounts made there
// vanish with the child and never reach the machine or the tests running beside it.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

#include <memory>
#include <vector>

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

// The sanitizers' options name files in the checkout (the leak suppressions), which "nobody" may
// not read where the checkout lies in a private folder, and a sanitizer that cannot read its file
// aborts the child. The child gets readable copies in the temporary folder instead, kept in copies
// until it has ended.
inline void handOverSanitizerFiles(QProcessEnvironment *env,
                                   std::vector<std::unique_ptr<QTemporaryFile>> *copies)
{
    static const QRegularExpression fileOption(
        QStringLiteral("(?:^|[:,\\s])suppressions=([^:,\\s]+)"));
    for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const QString variable = QString::fromLatin1(name);
        QString options = env->value(variable);
        QRegularExpressionMatch match = fileOption.match(options);
        for (qsizetype from = 0; match.hasMatch(); match = fileOption.match(options, from)) {
            QFile original(match.captured(1));
            auto copy = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                         QStringLiteral("/sleevit-XXXXXX.supp"));
            if (!original.open(QIODevice::ReadOnly) || !copy->open() ||
                copy->write(original.readAll()) != original.size() || !copy->flush() ||
                !copy->setPermissions(copy->permissions() | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther)) {
                qWarning("could not hand %s over to the child", qPrintable(original.fileName()));
                return;
            }
            options.replace(match.capturedStart(1), match.capturedLength(1), copy->fileName());
            from = match.capturedStart(1) + copy->fileName().size();
            copies->push_back(std::move(copy));
        }
        if (env->contains(variable))
            env->insert(variable, options);
    }
}

// Runs the current row in a child under the wrapper; true when it passed there without a skip,
// else false with the child's output.
inline bool runInChild(const QStringList &command, QString *output)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(childMarker, QStringLiteral("1"));
    std::vector<std::unique_ptr<QTemporaryFile>> sanitizerFiles;
    handOverSanitizerFiles(&env, &sanitizerFiles);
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
