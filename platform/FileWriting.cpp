#include "platform/FileWriting.h"

#include <QDir>

bool writeAll(QFileDevice &file, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return file.flush();
}

IniWriteResult fileFailure(const QString &what, const QString &filePath, const QString &reason)
{
    return {false,
            QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(filePath), reason)};
}
