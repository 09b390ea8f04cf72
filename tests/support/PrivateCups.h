#pragma once
// The private CUPS daemon of private_cups.py, run as a child process for the length of a test.
// Once started, this process prints through it: CUPS_SERVER points at its socket.
#include <QProcess>
#include <QTest>

class PrivateCups
{
public:
    static constexpr const char *queue = "sleevit-test";

    // Call before anything in the process asks CUPS for printers.
    bool start()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(SLEEVIT_PYTHON), {QStringLiteral(PRIVATE_CUPS_SCRIPT)});
        const QStringList ready = answer(30000).split(QLatin1Char(' '));
        if (ready.size() != 3 || ready.first() != QLatin1String("ready"))
            return false;
        m_page = ready.at(2);
        qputenv("CUPS_SERVER", ready.at(1).toLocal8Bit());
        return true;
    }

    ~PrivateCups()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }

    // Where the queue's printed page lands.
    QString page() const { return m_page; }
    bool waitForEmptyQueue() { return command("wait"); }
    bool removeQueue() { return command("remove"); }
    bool addQueue() { return command("add"); }
    bool rejectJobs() { return command("reject"); }
    bool acceptJobs() { return command("accept"); }

private:
    bool command(const char *name)
    {
        m_process.write(QByteArray(name) + '\n');
        return answer(90000) == QLatin1String("done");
    }

    QString answer(int timeoutMs)
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(timeoutMs))
                return {};
        }
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QString m_page;
};
