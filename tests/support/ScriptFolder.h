#pragma once
// A temporary folder of small shell scripts that stand in for installed programs. With PATH set
// to this folder alone, only these programs are found. Each script appends a line to the
// folder's log: its name, then each argument between < and >.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class ScriptFolder
{
public:
    ScriptFolder()
        : m_oldPath(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(path()));
    }
    ~ScriptFolder() { qputenv("PATH", m_oldPath); }
    ScriptFolder(const ScriptFolder &) = delete;
    ScriptFolder &operator=(const ScriptFolder &) = delete;

    QString path() const { return m_dir.path(); }
    QString logPath() const { return m_dir.filePath(QStringLiteral("started.log")); }

    // A program that logs how it was started; extra shell lines run after that.
    void addProgram(const QString &name, const QByteArray &extra = QByteArray(),
                    bool executable = true)
    {
        QFile script(m_dir.filePath(name));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The line goes out in one write: programs started side by side append to the same log,
        // and a line written piece by piece gets interleaved with another's.
        script.write("#!/bin/sh\nline=\"${0##*/}\"; for a in \"$@\"; do line=\"$line <$a>\"; done\n"
                     "printf '%s\\n' \"$line\" >> '" +
                     QFile::encodeName(logPath()) + "'\n" + extra);
        script.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        QVERIFY(script.setPermissions(permissions));
    }

    QStringList log() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};
