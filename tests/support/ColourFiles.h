#pragma once
// Colour-managed picture files made by the tests: ICC profiles built with littleCMS from the
// published primaries of well-known RGB spaces, a table-based CMYK profile, and JPEGs carrying
// them.
#include "support/JpegWriting.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>

#include <lcms2.h>

namespace ColourFiles {

inline QByteArray saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    QByteArray bytes;
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size)) {
        bytes.resize(qsizetype(size));
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    if (profile)
        cmsCloseProfile(profile);
    return bytes;
}

inline QByteArray rgbProfile(cmsCIExyY white, cmsCIExyYTRIPLE primaries, cmsToneCurve *curve)
{
    cmsToneCurve *curves[3] = {curve, curve, curve};
    const QByteArray bytes = saved(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    return bytes;
}

// Adobe RGB (1998)'s primaries, white and gamma of 563/256.
inline QByteArray adobeRgbCompatible()
{
    return rgbProfile({0.3127, 0.3290, 1}, {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}},
                      cmsBuildGamma(nullptr, 563.0 / 256));
}

// ROMM RGB, also called ProPhoto: a D50 white and gamma 1.8.
inline QByteArray romm()
{
    return rgbProfile({0.3457, 0.3585, 1},
                      {{0.7347, 0.2653, 1}, {0.1596, 0.8404, 1}, {0.0366, 0.0001, 1}},
                      cmsBuildGamma(nullptr, 1.8));
}

// Display P3: DCI-P3 primaries with a D65 white and sRGB's curve.
inline QByteArray displayP3()
{
    const cmsFloat64Number srgb[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return rgbProfile({0.3127, 0.3290, 1},
                      {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}},
                      cmsBuildParametricToneCurve(nullptr, 4, srgb));
}

// Grey of gamma 1.8, as scanners write it.
inline QByteArray greyGamma18()
{
    cmsToneCurve *curve = cmsBuildGamma(nullptr, 1.8);
    const QByteArray bytes = saved(cmsCreateGrayProfile(cmsD50_xyY(), curve));
    cmsFreeToneCurve(curve);
    return bytes;
}

// A table-based CMYK printer profile: inks mixed simply, their colours measured through sRGB.
namespace detail {
inline cmsInt32Number inksToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void *toLab)
{
    const double black = 1 - in[3] / 65535.0;
    double rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = (1 - in[i] / 65535.0) * black;
    cmsCIELab lab;
    cmsDoTransform(toLab, rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}
inline cmsInt32Number labToInks(const cmsUInt16Number in[], cmsUInt16Number out[], void *toRgb)
{
    cmsCIELab lab;
    cmsLabEncoded2Float(&lab, in);
    double rgb[3];
    cmsDoTransform(toRgb, &lab, rgb, 1);
    for (double &channel : rgb)
        channel = qBound(0.0, channel, 1.0);
    const double black = 1 - std::max({rgb[0], rgb[1], rgb[2]});
    for (int i = 0; i < 3; ++i)
        out[i] = cmsUInt16Number(black >= 1 ? 0 : (1 - rgb[i] - black) / (1 - black) * 65535 + 0.5);
    out[3] = cmsUInt16Number(black * 65535 + 0.5);
    return TRUE;
}

// An empty version 4 profile of that class and colour space, whose tables lead to and from Lab.
inline cmsHPROFILE labTableProfile(cmsProfileClassSignature deviceClass,
                                   cmsColorSpaceSignature colours)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, deviceClass);
    cmsSetColorSpace(profile, colours);
    cmsSetPCS(profile, cmsSigLabData);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    return profile;
}

// A grid of this many points a side, sampled from the function, as the profile's tag.
inline void writeTable(cmsHPROFILE profile, cmsTagSignature tag, cmsUInt32Number inputs,
                       cmsUInt32Number outputs, int points, cmsSAMPLER16 sampler, void *cargo)
{
    cmsPipeline *table = cmsPipelineAlloc(nullptr, inputs, outputs);
    cmsStage *grid =
        cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(points), inputs, outputs, nullptr);
    cmsStageSampleCLut16bit(grid, sampler, cargo, 0);
    // The v4 table types want curves on both sides of the grid; these change nothing.
    cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, inputs, nullptr));
    cmsPipelineInsertStage(table, cmsAT_END, grid);
    cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, outputs, nullptr));
    cmsWriteTag(profile, tag, table);
    cmsPipelineFree(table);
}
} // namespace detail

// Grid points on each side of the tables: the default's profile is about 80 kB, the smallest's
// under 2 kB.
inline QByteArray cmykTables(int inkPoints = 9, int colourPoints = 17)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab =
        cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHTRANSFORM toRgb =
        cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);

    cmsHPROFILE profile = detail::labTableProfile(cmsSigOutputClass, cmsSigCmykData);
    detail::writeTable(profile, cmsSigAToB0Tag, 4, 3, inkPoints, detail::inksToLab, toLab);
    detail::writeTable(profile, cmsSigBToA0Tag, 3, 4, colourPoints, detail::labToInks, toRgb);

    cmsDeleteTransform(toLab);
    cmsDeleteTransform(toRgb);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return saved(profile);
}

// A table-based RGB profile holding Adobe RGB's colours: the matrix profile sampled into grids,
// which Qt's colour spaces do not read.
namespace detail {
inline cmsInt32Number throughTransform(const cmsUInt16Number in[], cmsUInt16Number out[],
                                       void *transform)
{
    cmsDoTransform(transform, in, out, 1);
    return TRUE;
}
} // namespace detail

inline QByteArray rgbTables(int points = 17)
{
    const QByteArray adobe = adobeRgbCompatible();
    cmsHPROFILE rgb = cmsOpenProfileFromMem(adobe.constData(), cmsUInt32Number(adobe.size()));
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(rgb, TYPE_RGB_16, lab, TYPE_Lab_16,
                                             INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    cmsHTRANSFORM toRgb = cmsCreateTransform(lab, TYPE_Lab_16, rgb, TYPE_RGB_16,
                                             INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);

    cmsHPROFILE profile = detail::labTableProfile(cmsSigDisplayClass, cmsSigRgbData);
    detail::writeTable(profile, cmsSigAToB0Tag, 3, 3, points, detail::throughTransform, toLab);
    detail::writeTable(profile, cmsSigBToA0Tag, 3, 3, points, detail::throughTransform, toRgb);

    cmsDeleteTransform(toLab);
    cmsDeleteTransform(toRgb);
    cmsCloseProfile(lab);
    cmsCloseProfile(rgb);
    return saved(profile);
}

// The JPEG with the profile in APP2 chunks right after its start-of-image marker, as cameras
// write it.
inline QByteArray withIccProfile(const QByteArray &jpeg, const QByteArray &iccProfile)
{
    constexpr qsizetype chunkSize = 65519;
    const int count = int((iccProfile.size() + chunkSize - 1) / chunkSize);
    QByteArray segments;
    for (int n = 0; n < count; ++n) {
        const QByteArray chunk = iccProfile.mid(n * chunkSize, chunkSize);
        const qsizetype length = 2 + 12 + 2 + chunk.size();
        segments += QByteArray("\xff\xe2", 2);
        segments += char(length >> 8);
        segments += char(length & 0xff);
        segments += QByteArray("ICC_PROFILE\0", 12);
        segments += char(n + 1);
        segments += char(count);
        segments += chunk;
    }
    return jpeg.left(2) + segments + jpeg.mid(2);
}

// A CMYK JPEG of vertical stripes of these inks (0 to 255, 255 full ink) with the profile
// embedded; inverted and marked as Adobe software writes it, or plain without Adobe's marker.
// Stored as YCCK, Adobe's colour transform of CMYK, the inks must be inverted.
inline QByteArray cmykJpeg(const QList<QList<int>> &stripes, int stripeWidth, int height,
                           const QByteArray &iccProfile, bool adobeInverted, bool ycck = false)
{
    const int width = int(stripes.size()) * stripeWidth;
    QByteArray samples; // one line
    for (int x = 0; x < width; ++x)
        for (const int ink : stripes.at(x / stripeWidth))
            samples += char(adobeInverted ? 255 - ink : ink);

    JpegKind kind{ycck ? JCS_YCCK : JCS_CMYK, ycck ? 2 : 1, ycck ? 2 : 1};
    kind.quality = 100;
    kind.adobeMarker = adobeInverted;
    return writtenJpeg(samples.repeated(height), width, height, kind, iccProfile);
}

} // namespace ColourFiles
