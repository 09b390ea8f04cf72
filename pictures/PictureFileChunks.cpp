#include "pictures/PictureFileChunks.h"

#include <QBuffer>

#include <tiffio.h>
#include <webp/decode.h>
#include <webp/demux.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
// No real profile comes near this; a larger one is a damaged or hostile file.
constexpr qint64 maxProfileBytes = 16 * 1024 * 1024;

quint32 bigEndian32(const char *bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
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

QByteArray webpProfile(const QByteArray &file)
{
    const WebPData data{reinterpret_cast<const uint8_t *>(file.constData()), size_t(file.size())};
    WebPDemuxer *const demuxer = WebPDemux(&data);
    if (!demuxer)
        return {};
    QByteArray profile;
    WebPChunkIterator chunk{};
    if (WebPDemuxGetChunk(demuxer, "ICCP", 1, &chunk)) {
        if (chunk.chunk.size <= size_t(maxProfileBytes))
            profile = QByteArray(reinterpret_cast<const char *>(chunk.chunk.bytes),
                                 qsizetype(chunk.chunk.size));
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    WebPDemuxDelete(demuxer);
    return profile;
}

// libtiff reads from the file's bytes in memory, through these.
struct TiffBytes
{
    const QByteArray &file;
    qint64 at = 0;
};

tmsize_t tiffRead(thandle_t handle, void *into, tmsize_t size)
{
    auto *bytes = static_cast<TiffBytes *>(handle);
    const tmsize_t got = tmsize_t(std::clamp<qint64>(bytes->file.size() - bytes->at, 0, size));
    std::memcpy(into, bytes->file.constData() + bytes->at, size_t(got));
    bytes->at += got;
    return got;
}

tmsize_t tiffWrite(thandle_t, void *, tmsize_t)
{
    return -1;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto *bytes = static_cast<TiffBytes *>(handle);
    const qint64 from = whence == SEEK_CUR   ? bytes->at
                        : whence == SEEK_END ? bytes->file.size()
                                             : 0;
    const qint64 to = from + qint64(offset);
    if (to < 0 || offset > toff_t(std::numeric_limits<qint64>::max() / 2))
        return toff_t(-1);
    bytes->at = to;
    return toff_t(to);
}

int tiffClose(thandle_t)
{
    return 0;
}

toff_t tiffSize(thandle_t handle)
{
    return toff_t(static_cast<TiffBytes *>(handle)->file.size());
}

// The first picture's ICC profile tag, through libtiff.
QByteArray tiffProfile(const QByteArray &file)
{
    // Qt's reader says what is wrong with a damaged file; here it only means no profile.
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    TiffBytes bytes{file};
    TIFF *const tiff = TIFFClientOpen("picture", "rm", &bytes, tiffRead, tiffWrite, tiffSeek,
                                      tiffClose, tiffSize, nullptr, nullptr);
    if (!tiff)
        return {};
    QByteArray profile;
    uint32_t length = 0;
    void *data = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &data) && data && length > 4 &&
        length <= maxProfileBytes)
        profile = QByteArray(static_cast<const char *>(data), qsizetype(length));
    TIFFClose(tiff);
    return profile;
}
} // namespace

namespace PictureFileChunks {

QByteArray iccProfile(const QByteArray &file)
{
    if (file.startsWith("\x89PNG\r\n\x1a\n")) {
        QBuffer device;
        device.setData(file);
        device.open(QIODevice::ReadOnly);
        return pngProfile(device);
    }
    if (file.startsWith("RIFF") && file.mid(8, 4) == "WEBP")
        return webpProfile(file);
    if (file.startsWith(QByteArray("II*\0", 4)) || file.startsWith(QByteArray("MM\0*", 4)))
        return tiffProfile(file);
    return {};
}

bool isLosslessWebp(const QByteArray &file)
{
    WebPBitstreamFeatures features{};
    return WebPGetFeatures(reinterpret_cast<const uint8_t *>(file.constData()), size_t(file.size()),
                           &features) == VP8_STATUS_OK &&
           features.format == 2; // lossless; 1 is lossy, 0 mixed or animated
}

} // namespace PictureFileChunks
