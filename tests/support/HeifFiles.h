#pragma once
// HEIC and AVIF files made by the tests with libheif's encoders.
#include <QByteArray>
#include <QImage>

#include <libheif/heif.h>

namespace HeifFiles {

enum class Codec { Hevc, Av1 };

// The picture encoded at high quality; orientation as Exif numbers it (1: upright), stored as the
// file's own rotation and mirroring; the ICC profile, if any, embedded. Empty if encoding failed.
inline QByteArray encoded(const QImage &picture, Codec codec, int orientation = 1,
                          const QByteArray &iccProfile = {})
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // Registers the encoder plugins; heif_deinit() below releases them again, so that the test
    // process holds nothing of libheif's when it ends.
    if (heif_init(nullptr).code != heif_error_Ok) {
        heif_deinit();
        return {};
    }
    heif_context *context = heif_context_alloc();
    heif_image *image = nullptr;
    heif_encoder *encoder = nullptr;
    QByteArray bytes;
    auto ok = [](const heif_error &error) {
        return error.code == heif_error_Ok;
    };
    if (ok(heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                             heif_chroma_interleaved_RGB, &image)) &&
        ok(heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8))) {
        int stride = 0;
        uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgb.height(); ++y)
            memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width() * 3));
        if (!iccProfile.isEmpty())
            heif_image_set_raw_color_profile(image, "prof", iccProfile.constData(),
                                             size_t(iccProfile.size()));
        heif_encoding_options *options = heif_encoding_options_alloc();
        options->image_orientation = heif_orientation(orientation);
        if (ok(heif_context_get_encoder_for_format(
                context, codec == Codec::Hevc ? heif_compression_HEVC : heif_compression_AV1,
                &encoder)) &&
            ok(heif_encoder_set_lossy_quality(encoder, 95)) &&
            ok(heif_context_encode_image(context, image, encoder, options, nullptr))) {
            heif_writer writer{1, [](heif_context *, const void *data, size_t size, void *out) {
                                   static_cast<QByteArray *>(out)->append(
                                       static_cast<const char *>(data), qsizetype(size));
                                   return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                               }};
            if (!ok(heif_context_write(context, &writer, &bytes)))
                bytes.clear();
        }
        heif_encoding_options_free(options);
    }
    if (encoder)
        heif_encoder_release(encoder);
    if (image)
        heif_image_release(image);
    heif_context_free(context);
    heif_deinit();
    return bytes;
}

} // namespace HeifFiles
