#include "platform/IniFile.h"

#include "core/IniText.h"
#include "platform/FileWriting.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <functional>
#include <unistd.h>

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

IniWriteResult writeFailure(const QString &filePath, const QString &reason)
{
    return fileFailure(QStringLiteral("Could not write"), filePath, reason);
}

bool writeAt(QFileDevice &file, qint64 position, QByteArrayView bytes)
{
    return file.seek(position) && writeAll(file, bytes);
}

// Writes text over the file that holds old, where it stands. The file grows first, so that a full
// disk stops the save before a byte of the old content has changed; a failure after that puts the
// old bytes back as well as it can.
IniWriteResult writeInPlace(const QString &filePath, const QByteArray &old, const QByteArray &text)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return writeFailure(filePath, file.errorString());
    if (text.size() > old.size() && !writeAt(file, old.size(), text.sliced(old.size()))) {
        const QString reason = file.errorString();
        file.resize(old.size());
        return writeFailure(filePath, reason);
    }
    if (!writeAt(file, 0, text.first(std::min(text.size(), old.size()))) ||
        !file.resize(text.size())) {
        const QString reason = file.errorString();
        writeAt(file, 0, old);
        file.resize(old.size());
        return writeFailure(filePath, reason);
    }
    if (::fsync(file.handle()) != 0)
        return writeFailure(filePath, QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

// Writes what edit makes of the old bytes over the file, unless edit finds nothing to change. A
// file that exists but cannot be read is never overwritten with a fresh one.
IniWriteResult rewrite(const QString &filePath,
                       const std::function<std::optional<QByteArray>(const QByteArray &old)> &edit)
{
    const bool exists = QFileInfo::exists(filePath);
    QByteArray old;
    if (exists) {
        QFile file(filePath);
        const auto bytes = contentsOf(file);
        if (!bytes)
            return fileFailure(QStringLiteral("Could not read"), filePath, file.errorString());
        old = *bytes;
    }
    const std::optional<QByteArray> edited = edit(old);
    if (!edited)
        return {};
    const QByteArray &text = *edited;

    QSaveFile file(filePath);
    if (file.open(QIODevice::WriteOnly)) {
        if (writeAll(file, text) && file.commit())
            return {};
        if (file.error() != QFileDevice::RenameError)
            return writeFailure(filePath, file.errorString());
    }
    // The new file cannot be put in the old one's place: the folder takes no new file, or the
    // file is a mount point of its own. A file that can be written is then written where it is.
    if (!exists)
        return writeFailure(filePath, file.errorString());
    return writeInPlace(filePath, old, text);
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

QList<IniEntry> IniFile::readSection(const QString &filePath, const QString &section) const
{
    QFile file(filePath);
    const auto bytes = contentsOf(file);
    return bytes ? IniText(*bytes).entries(section) : QList<IniEntry>();
}

IniWriteResult IniFile::replaceSection(const QString &filePath, const QString &section,
                                       const QString &block)
{
    return rewrite(filePath, [&](const QByteArray &old) -> std::optional<QByteArray> {
        return IniText(old).withSectionReplaced(section, entriesOf(block));
    });
}

IniWriteResult IniFile::removeKeys(const QString &filePath, const QString &section,
                                   const QStringList &keys)
{
    if (!QFileInfo::exists(filePath))
        return {};
    return rewrite(filePath, [&](const QByteArray &old) -> std::optional<QByteArray> {
        QByteArray text = IniText(old).withKeysRemoved(section, keys);
        if (text == old)
            return std::nullopt;
        return text;
    });
}
