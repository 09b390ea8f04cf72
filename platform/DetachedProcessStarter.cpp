#include "platform/DetachedProcessStarter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace {
void discardInputAndOutput(QProcess &process)
{
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
}
} // namespace

DetachedProcessStarter::~DetachedProcessStarter()
{
    // Only the shells end here; the programs they wait for go on without Sleevit.
    for (QProcess *shell : m_watched.findChildren<QProcess *>()) {
        shell->disconnect(); // Sleevit ending is no failure to report
        shell->kill();
        shell->waitForFinished();
    }
}

bool DetachedProcessStarter::start(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    discardInputAndOutput(process);
    return process.startDetached();
}

bool DetachedProcessStarter::startWatched(const QString &program, const QStringList &arguments,
                                          std::function<void()> failed)
{
    const QFileInfo info(program);
    if (program.isEmpty() || !info.isFile() || !info.isExecutable())
        return false;
    // A shell waits for the program and passes on how it ended. Were the program a child of
    // Sleevit, a browser still open when Sleevit ends would be ended with it.
    auto *shell = new QProcess(&m_watched);
    shell->setProgram(QStringLiteral("/bin/sh"));
    shell->setArguments(
        QStringList{QStringLiteral("-c"), QStringLiteral("\"$0\" \"$@\"; exit $?"), program} +
        arguments);
    discardInputAndOutput(*shell);
    QElapsedTimer age;
    age.start();
    QObject::connect(shell, &QProcess::finished, shell,
                     [shell, age, failed = std::move(failed)](int code, QProcess::ExitStatus how) {
                         const bool ok = how == QProcess::NormalExit && code == 0;
                         if (!ok && age.elapsed() < watchSeconds * 1000)
                             failed();
                         shell->deleteLater();
                     });
    shell->start();
    if (!shell->waitForStarted()) {
        delete shell;
        return false;
    }
    return true;
}
