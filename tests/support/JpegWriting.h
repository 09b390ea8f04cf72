#pragma once
// JPEG files written by libjpeg as the tests need them: any colour space, chroma subsampling,
// progressive or arithmetic coding, Adobe's marker or not, an embedded ICC profile.
#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

// How a test JPEG is stored.
struct JpegKind
{
    J_COLOR_SPACE stored = JCS_YCbCr;
    int horizontalSampling = 2; // of the first component; 1 1 is 4:4:4
    int verticalSampling = 2;
    bool progressive = false;
    bool arithmetic = false;
    int quality = 90;
    // Stored as CMYK: marked as Adobe software marks it, which means the inks are inverted (255 is
    // no ink). YCCK always has the mark, which names its colour transform.
    bool adobeMarker = true;
};

// Samples of width by height pixels, line after line without gaps: one byte a pixel for grey, four
// (inks) for CMYK and YCCK, three (red, green, blue) for the others.
inline QByteArray writtenJpeg(const QByteArray &samples, int width, int height,
                              const JpegKind &kind, const QByteArray &iccProfile = QByteArray())
{
    const bool inks = kind.stored == JCS_CMYK || kind.stored == JCS_YCCK;
    const bool grey = kind.stored == JCS_GRAYSCALE;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = inks ? 4 : grey ? 1 : 3;
    info.in_color_space = inks ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, kind.stored);
    jpeg_set_quality(&info, kind.quality, TRUE);
    if (kind.stored == JCS_CMYK)
        info.write_Adobe_marker = kind.adobeMarker;
    info.comp_info[0].h_samp_factor = kind.horizontalSampling;
    info.comp_info[0].v_samp_factor = kind.verticalSampling;
    info.arith_code = kind.arithmetic;
    if (kind.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (!iccProfile.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET *>(iccProfile.constData()),
                               unsigned(iccProfile.size()));
    const qsizetype bytesPerLine = qsizetype(width) * info.input_components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = reinterpret_cast<JSAMPROW>(const_cast<char *>(samples.constData()) +
                                                   bytesPerLine * info.next_scanline);
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}
