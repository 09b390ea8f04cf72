#include "pictures/TruncationWatch.h"

TruncationWatch::TruncationWatch(QIODevice &file)
    : m_file(file)
{}

QString TruncationWatch::cutOffMessage()
{
    return QStringLiteral("The file is damaged or incomplete: it ends before the picture does. "
                          "Choose a complete copy of the picture.");
}

void TruncationWatch::startWatching(Reads reads)
{
    m_reads = reads;
    m_ranOut = false;
}

bool TruncationWatch::seek(qint64 pos)
{
    return QIODevice::seek(pos) && m_file.seek(pos);
}

qint64 TruncationWatch::readData(char *data, qint64 maxSize)
{
    const qint64 got = m_file.read(data, maxSize);
    if (got < 0)
        return got;
    if (m_reads && maxSize > 0 && (got == 0 || (*m_reads == Reads::Exact && got < maxSize)))
        m_ranOut = true;
    return got;
}
