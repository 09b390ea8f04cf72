#include "pictures/PictureFileChunks.h"

#include <QIODevice>

#include <zlib.h>

#include <functional>

namespace {
// No real profile comes near this; a larger one is a damaged or hostile file.
constexpr qint64 maxProfileBytes = 16 * 1024 * 1024;

quint32 bigEndian32(const char *bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

quint32 littleEndian32(const char *bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes);
    return quint32(b[3]) << 24 | quint32(b[2]) << 16 | quint32(b[1]) << 8 | quint32(b[0]);
}

// A zlib stream inflated, at most maxProfileBytes; empty when it is damaged or larger.
QByteArray inflated(const QByteArray &compressed)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    QByteArray out;
    int result = Z_OK;
    while (result == Z_OK) {
        constexpr qsizetype step = 64 * 1024;
        if (out.size() >= maxProfileBytes)
            break;
        const qsizetype done = out.size();
        out.resize(done + step);
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + done);
        stream.avail_out = uInt(step);
        result = inflate(&stream, Z_NO_FLUSH);
        out.resize(done + step - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

// PNG: chunks of a 4-byte length, a 4-byte kind, the data and a CRC, after the 8-byte signature.
// The profile comes before the picture data.
QByteArray pngProfile(QIODevice &file)
{
    if (!file.seek(8))
        return {};
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return {};
        const qint64 length = bigEndian32(header.constData());
        const QByteArray kind = header.mid(4);
        if (kind == "IDAT" || kind == "IEND")
            return {};
        if (kind == "iCCP") {
            if (length > maxProfileBytes)
                return {};
            // A name of 1 to 79 bytes ending in 0, then the method, 0 for zlib.
            const QByteArray data = file.read(length);
            const qsizetype nameEnd = data.indexOf('\0');
            if (data.size() != length || nameEnd < 1 || nameEnd + 2 > data.size() ||
                data.at(nameEnd + 1) != 0)
                return {};
            return inflated(data.mid(nameEnd + 2));
        }
        if (!file.seek(file.pos() + length + 4))
            return {};
    }
}

// WebP: a RIFF file, chunks of a 4-byte kind and a 4-byte little-endian length, padded to an even
// length. Calls found with each chunk's kind and length, the device at its data, until it returns
// true; false when the chunks end first.
bool findWebpChunk(QIODevice &file, const std::function<bool(const QByteArray &, qint64)> &found)
{
    constexpr int riffHeader = 12;
    if (!file.seek(riffHeader))
        return false;
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return false;
        const qint64 length = littleEndian32(header.constData() + 4);
        if (found(header.left(4), length))
            return true;
        if (!file.seek(file.pos() + length + (length & 1)))
            return false;
    }
}

QByteArray webpProfile(QIODevice &file)
{
    QByteArray profile;
    findWebpChunk(file, [&file, &profile](const QByteArray &kind, qint64 length) {
        if (kind == "ICCP" && length <= maxProfileBytes) {
            profile = file.read(length);
            if (profile.size() != length)
                profile.clear();
        }
        // The profile comes before the picture's own chunks.
        return kind == "ICCP" || kind == "VP8 " || kind == "VP8L" || kind == "ANMF";
    });
    return profile;
}

// TIFF: a byte order mark, 42, and the offset of the first picture's directory of 12-byte
// entries: tag, type, count, and the value or its offset.
QByteArray tiffProfile(QIODevice &file)
{
    const QByteArray header = file.read(8);
    if (header.size() != 8)
        return {};
    const bool little = header.startsWith("II");
    const auto read16 = [little](const char *b) {
        const auto *u = reinterpret_cast<const uchar *>(b);
        return little ? quint16(u[0] | u[1] << 8) : quint16(u[0] << 8 | u[1]);
    };
    const auto read32 = [little](const char *b) {
        return little ? littleEndian32(b) : bigEndian32(b);
    };
    if (!file.seek(read32(header.constData() + 4)))
        return {};
    const QByteArray count = file.read(2);
    if (count.size() != 2)
        return {};
    constexpr quint16 iccProfileTag = 34675;
    for (quint16 entry = read16(count.constData()); entry > 0; --entry) {
        const QByteArray field = file.read(12);
        if (field.size() != 12)
            return {};
        if (read16(field.constData()) != iccProfileTag)
            continue;
        const qint64 length = read32(field.constData() + 4);
        if (length <= 4 || length > maxProfileBytes || !file.seek(read32(field.constData() + 8)))
            return {};
        const QByteArray profile = file.read(length);
        return profile.size() == length ? profile : QByteArray();
    }
    return {};
}
} // namespace

namespace PictureFileChunks {

QByteArray iccProfile(QIODevice &file)
{
    if (!file.seek(0))
        return {};
    const QByteArray start = file.read(12);
    if (start.startsWith("\x89PNG\r\n\x1a\n"))
        return pngProfile(file);
    if (start.startsWith("RIFF") && start.mid(8, 4) == "WEBP")
        return webpProfile(file);
    if (start.startsWith(QByteArray("II*\0", 4)) || start.startsWith(QByteArray("MM\0*", 4))) {
        file.seek(0);
        return tiffProfile(file);
    }
    return {};
}

bool isLosslessWebp(QIODevice &file)
{
    bool lossless = false;
    findWebpChunk(file, [&lossless](const QByteArray &kind, qint64) {
        lossless = kind == "VP8L";
        return kind == "VP8L" || kind == "VP8 " || kind == "ANMF";
    });
    return lossless;
}

} // namespace PictureFileChunks
