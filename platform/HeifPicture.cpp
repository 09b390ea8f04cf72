#include "platform/HeifPicture.h"

#include "platform/JpegFile.h"
#include "platform/SrgbConversion.h"
#include "platform/TruncationWatch.h"

#include <libheif/heif.h>

#include <memory>

namespace {
struct ContextFree
{
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HandleRelease
{
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease
{
    void operator()(heif_image *image) const { heif_image_release(image); }
};
struct NclxFree
{
    void operator()(heif_color_profile_nclx *nclx) const { heif_nclx_color_profile_free(nclx); }
};

QString failure(const heif_error &error)
{
    const QString reason = QString::fromUtf8(error.message);
    if (error.code == heif_error_Unsupported_feature)
        return QStringLiteral("libheif on this computer cannot decode the way this picture is "
                              "coded (%1). Install a libheif decoder for it, or convert the "
                              "picture to JPEG or PNG and choose that.")
            .arg(reason);
    if (error.code == heif_error_Invalid_input && error.subcode == heif_suberror_End_of_data)
        return TruncationWatch::cutOffMessage();
    return QStringLiteral("The file is damaged or incomplete (%1). Choose a complete copy of the "
                          "picture.")
        .arg(reason);
}

// The file's colours as an ICC profile; empty for sRGB or when the file says nothing.
QByteArray colourProfile(const heif_image_handle *handle)
{
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), '\0');
        if (icc.isEmpty() ||
            heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return icc;
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx *read = nullptr;
        if (heif_image_handle_get_nclx_color_profile(handle, &read).code != heif_error_Ok)
            return {};
        const std::unique_ptr<heif_color_profile_nclx, NclxFree> nclx(read);
        using SrgbConversion::Transfer;
        Transfer transfer = Transfer::Srgb;
        switch (nclx->transfer_characteristics) {
        case heif_transfer_characteristic_ITU_R_BT_709_5:
        case heif_transfer_characteristic_ITU_R_BT_601_6:
        case heif_transfer_characteristic_ITU_R_BT_2020_2_10bit:
        case heif_transfer_characteristic_ITU_R_BT_2020_2_12bit:
            transfer = Transfer::Bt709;
            break;
        case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
            transfer = Transfer::Gamma22;
            break;
        case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
            transfer = Transfer::Gamma28;
            break;
        case heif_transfer_characteristic_linear:
            transfer = Transfer::Linear;
            break;
        default: // sRGB's own, unspecified, and HDR curves, which a print cannot show anyway
            break;
        }
        const bool srgbPrimaries = nclx->color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
                                   nclx->color_primaries == heif_color_primaries_unspecified;
        if (srgbPrimaries && transfer == Transfer::Srgb)
            return {};
        return SrgbConversion::rgbProfile(
            {nclx->color_primary_red_x, nclx->color_primary_red_y, nclx->color_primary_green_x,
             nclx->color_primary_green_y, nclx->color_primary_blue_x, nclx->color_primary_blue_y,
             nclx->color_primary_white_x, nclx->color_primary_white_y},
            transfer);
    }
    default:
        return {};
    }
}
} // namespace

namespace HeifPicture {

bool isHeif(const QByteArray &start)
{
    return start.size() >= 12 &&
           heif_check_filetype(reinterpret_cast<const uint8_t *>(start.constData()),
                               int(start.size())) != heif_filetype_no;
}

LoadedPicture decode(const QByteArray &file, qint64 maxPixels)
{
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    heif_error error = heif_context_read_from_memory_without_copy(context.get(), file.constData(),
                                                                  size_t(file.size()), nullptr);
    if (error.code != heif_error_Ok)
        return {QImage(), failure(error)};
    heif_image_handle *primary = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &primary);
    if (error.code != heif_error_Ok)
        return {QImage(), failure(error)};
    const std::unique_ptr<heif_image_handle, HandleRelease> handle(primary);
    const int storedWidth = heif_image_handle_get_width(handle.get());
    const int storedHeight = heif_image_handle_get_height(handle.get());
    if (qint64(storedWidth) * storedHeight > maxPixels)
        return {QImage(), JpegFile::tooLarge(storedWidth, storedHeight, maxPixels)};

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    heif_image *decoded = nullptr;
    // The file's rotation and mirroring are applied unless options say otherwise.
    error = heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                              nullptr);
    if (error.code != heif_error_Ok)
        return {QImage(), failure(error)};
    const std::unique_ptr<heif_image, ImageRelease> image(decoded);

    int stride = 0;
    const uint8_t *pixels =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        return {QImage(), failure({heif_error_Decoder_plugin_error, heif_suberror_Unspecified,
                                   "no picture came out of the decoder"})};
    // A copy, since the decoder's buffer goes with it.
    const QImage picture = QImage(pixels, width, height, stride,
                                  alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
                               .copy();
    if (picture.isNull())
        return {QImage(), JpegFile::tooLarge(width, height, maxPixels)};
    return {SrgbConversion::fromProfile(picture, colourProfile(handle.get())), QString()};
}

QStringList suffixes()
{
    return {QStringLiteral("AVIF"), QStringLiteral("HEIC"), QStringLiteral("HEIF"),
            QStringLiteral("HIF")};
}

} // namespace HeifPicture
