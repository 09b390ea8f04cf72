#include "pictures/JpegFile.h"

#include "pictures/SrgbConversion.h"
#include "pictures/TruncationWatch.h"

#include <QIODevice>
#include <QMap>
#include <QTransform>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {
constexpr uchar markerStart = 0xff;
constexpr uchar startOfImage = 0xd8;
constexpr uchar startOfScan = 0xda;
constexpr uchar endOfImage = 0xd9;
constexpr uchar app2 = 0xe2;
const QByteArray iccSignature("ICC_PROFILE\0", 12);

bool isStartOfFrame(uchar marker)
{
    // 0xc4, 0xc8 and 0xcc share the range but are tables, not frames.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool standsAlone(uchar marker)
{
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
}

// libjpeg reports a fatal error by calling error_exit, which must not return.
struct Decoding
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    bool cutOff = false;
    char message[JMSG_LENGTH_MAX] = {};
};

void failDecoding(j_common_ptr info)
{
    auto *decoding = reinterpret_cast<Decoding *>(info->client_data);
    info->err->format_message(info, decoding->message);
    std::longjmp(decoding->failed, 1);
}

void noteWarning(j_common_ptr info, int level)
{
    auto *decoding = reinterpret_cast<Decoding *>(info->client_data);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        decoding->cutOff = true;
}
} // namespace

namespace JpegFile {

Header readHeader(QIODevice &device)
{
    Header header;
    uchar two[2];
    if (device.read(reinterpret_cast<char *>(two), 2) != 2 || two[0] != markerStart ||
        two[1] != startOfImage)
        return header;
    QMap<int, QByteArray> iccChunks;
    int iccCount = 0;
    for (;;) {
        char byte = 0;
        if (!device.getChar(&byte))
            break;
        if (uchar(byte) != markerStart)
            continue; // stray bytes between segments: go on to the next marker
        uchar marker = markerStart;
        while (marker == markerStart) {
            if (!device.getChar(&byte))
                return header;
            marker = uchar(byte);
        }
        if (marker == startOfScan || marker == endOfImage)
            break;
        if (standsAlone(marker) || marker == 0)
            continue;
        if (device.read(reinterpret_cast<char *>(two), 2) != 2)
            break;
        const int length = (two[0] << 8 | two[1]) - 2;
        if (length < 0)
            break;
        const QByteArray payload = device.read(length);
        if (payload.size() != length)
            break;
        if (isStartOfFrame(marker) && payload.size() >= 6) {
            header.components = uchar(payload.at(5));
        } else if (marker == app2 && payload.startsWith(iccSignature) && payload.size() > 14) {
            const int sequence = uchar(payload.at(12));
            iccCount = uchar(payload.at(13));
            iccChunks.insert(sequence, payload.mid(14));
        }
    }
    // Chunks are numbered from 1; a profile with one missing is of no use.
    if (iccCount > 0 && iccChunks.size() == iccCount && iccChunks.firstKey() == 1 &&
        iccChunks.lastKey() == iccCount) {
        for (const QByteArray &chunk : std::as_const(iccChunks))
            header.iccProfile += chunk;
    }
    return header;
}

LoadedPicture decodeCmyk(const QByteArray &file, const QByteArray &iccProfile,
                         QImageIOHandler::Transformations orientation, qint64 maxPixels)
{
    // On the heap: after a longjmp only memory, not the locals, is sure to hold its values.
    const auto decoding = std::make_unique<Decoding>();
    const auto samples = std::make_unique<QByteArray>();
    jpeg_decompress_struct &info = decoding->info;
    info.err = jpeg_std_error(&decoding->errors);
    decoding->errors.error_exit = failDecoding;
    decoding->errors.emit_message = noteWarning;
    info.client_data = decoding.get();
    if (setjmp(decoding->failed)) {
        jpeg_destroy_decompress(&info);
        return LoadedPicture::failed(QString::fromLocal8Bit(decoding->message));
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(file.constData()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    if (qint64(info.image_width) * info.image_height > maxPixels) {
        const QString refusal = tooLarge(int(info.image_width), int(info.image_height), maxPixels);
        jpeg_destroy_decompress(&info);
        return LoadedPicture::failed(refusal);
    }
    info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);
    const qsizetype bytesPerLine = qsizetype(info.output_width) * 4;
    samples->resize(bytesPerLine * qsizetype(info.output_height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW line =
            reinterpret_cast<JSAMPROW>(samples->data() + bytesPerLine * info.output_scanline);
        jpeg_read_scanlines(&info, &line, 1);
    }
    jpeg_finish_decompress(&info);
    // Adobe software marks the inverted CMYK it writes with its own marker.
    const bool inverted = info.saw_Adobe_marker;
    const int width = int(info.output_width);
    const int height = int(info.output_height);
    jpeg_destroy_decompress(&info);
    if (decoding->cutOff)
        return LoadedPicture::failed(TruncationWatch::cutOffMessage());

    const QImage picture =
        SrgbConversion::fromCmyk(reinterpret_cast<const uchar *>(samples->constData()), width,
                                 height, bytesPerLine, inverted, iccProfile);
    const QImage turned = upright(picture, orientation);
    return {turned, QString(), {}, turned.size()};
}

QString tooLarge(int width, int height, qint64 maxPixels)
{
    return QStringLiteral("The picture is too large: %1 by %2 pixels. Pictures of up to %3 "
                          "megapixels can be opened; make a smaller copy and choose that.")
        .arg(width)
        .arg(height)
        .arg(maxPixels / 1000000);
}

QImage upright(const QImage &picture, QImageIOHandler::Transformations orientation)
{
    QImage result = picture.mirrored(orientation.testFlag(QImageIOHandler::TransformationMirror),
                                     orientation.testFlag(QImageIOHandler::TransformationFlip));
    if (orientation.testFlag(QImageIOHandler::TransformationRotate90))
        result = result.transformed(QTransform().rotate(90));
    return result;
}

} // namespace JpegFile
