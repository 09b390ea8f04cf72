#pragma once
// The private CUPS daemon of private_cups.py, run as a child process for the length of a test.
// Once started, this process prints through it: CUPS_SERVER points at its socket.
#include <QMap>
#include <QProcess>
#include <QTest>

#include <cups/cups.h>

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

    // The attributes of the queue's newest job as CUPS keeps them: name, then the values
    // joined by commas. Empty when there is no job.
    QMap<QString, QString> newestJobAttributes()
    {
        cups_job_t *jobs = nullptr;
        const int count = cupsGetJobs(&jobs, queue, 0, CUPS_WHICHJOBS_ALL);
        int newest = 0;
        for (int i = 0; i < count; ++i)
            newest = std::max(newest, jobs[i].id);
        cupsFreeJobs(count, jobs);
        if (newest == 0)
            return {};
        ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(newest);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
        ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        QMap<QString, QString> attributes;
        for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            if (!ippGetName(a))
                continue;
            char text[1024];
            ippAttributeString(a, text, sizeof text);
            attributes.insert(QString::fromUtf8(ippGetName(a)), QString::fromUtf8(text));
        }
        ippDelete(response);
        return attributes;
    }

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
