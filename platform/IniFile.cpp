#include "platform/IniFile.h"

#include "core/IniText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// At most maxLength code points of text; a surrogate pair counts as one and is never split.
QString bounded(const QString &text, int maxLength)
{
    qsizetype end = 0;
    for (int count = 0; count < maxLength && end < text.size(); ++count) {
        const bool pair =
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.first(end);
}

// The whole file, or nothing when it cannot be read; the file then holds the reason.
std::optional<QByteArray> contentsOf(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QStringList entriesOf(const QString &block)
{
    QStringList entries = block.split(QChar(0));
    entries.removeAll(QString());
    return entries;
}

// QSaveFile::commit() passes over a flush that failed, and a short write on a full disk sets no
// error, so the bytes are pushed out here until the system refuses them with its own reason.
bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return file.flush();
}

IniWriteResult failure(const QString &what, const QString &filePath, const QString &reason)
{
    return {false,
            QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(filePath), reason)};
}

} // namespace

QString IniFile::readString(const QString &filePath, const QString &section, const QString &key,
                            const QString &defaultValue, int bufferSize) const
{
    QFile file(filePath);
    const auto bytes = contentsOf(file);
    const auto value = bytes ? IniText(*bytes).value(section, key) : std::nullopt;
    return bounded(value.value_or(defaultValue), bufferSize - 1);
}

IniWriteResult IniFile::replaceSection(const QString &filePath, const QString &section,
                                       const QString &block)
{
    // A file that exists but cannot be read is never overwritten with a fresh one.
    std::optional<QByteArray> bytes = QByteArray();
    if (QFileInfo::exists(filePath)) {
        QFile file(filePath);
        bytes = contentsOf(file);
        if (!bytes)
            return failure(QStringLiteral("Could not read"), filePath, file.errorString());
    }

    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) ||
        !writeAll(file, IniText(*bytes).withSectionReplaced(section, entriesOf(block))) ||
        !file.commit())
        return failure(QStringLiteral("Could not write"), filePath, file.errorString());
    return {};
}
