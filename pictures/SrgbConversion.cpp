#include "pictures/SrgbConversion.h"

#include <QColorSpace>

#include <lcms2.h>

#include <memory>

namespace {
struct ProfileClose
{
    void operator()(void *profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileClose>;
struct TransformDelete
{
    void operator()(void *transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDelete>;

struct CurveFree
{
    void operator()(cmsToneCurve *curve) const { cmsFreeToneCurve(curve); }
};
using Curve = std::unique_ptr<cmsToneCurve, CurveFree>;

Profile opened(const QByteArray &iccProfile)
{
    if (iccProfile.isEmpty())
        return nullptr;
    return Profile(
        cmsOpenProfileFromMem(iccProfile.constData(), cmsUInt32Number(iccProfile.size())));
}

Curve srgbCurve()
{
    const cmsFloat64Number parameters[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return Curve(cmsBuildParametricToneCurve(nullptr, 4, parameters));
}

// Grey with sRGB's tone curve: what a grey picture without a profile is taken to be.
Profile srgbGrey()
{
    const Curve curve = srgbCurve();
    return Profile(cmsCreateGrayProfile(cmsD50_xyY(), curve.get()));
}

// Converts whole lines from one buffer to another of the same size; false if the profiles
// cannot be joined.
bool transform(cmsHPROFILE from, cmsUInt32Number fromType, cmsHPROFILE to, cmsUInt32Number toType,
               cmsUInt32Number flags, const uchar *in, qsizetype inBytesPerLine, QImage &out)
{
    const Transform joined(
        cmsCreateTransform(from, fromType, to, toType, INTENT_PERCEPTUAL, flags));
    if (!joined)
        return false;
    cmsDoTransformLineStride(joined.get(), in, out.bits(), cmsUInt32Number(out.width()),
                             cmsUInt32Number(out.height()), cmsUInt32Number(inBytesPerLine),
                             cmsUInt32Number(out.bytesPerLine()), 0, 0);
    return true;
}

QImage plainlyMixed(const uchar *samples, int width, int height, qsizetype bytesPerLine,
                    bool inverted)
{
    QImage result(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const uchar *ink = samples + y * bytesPerLine;
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < width; ++x, ink += 4) {
            // How much of each colour is left, 255 for none of the ink.
            auto left = [&](int channel) {
                return inverted ? int(ink[channel]) : 255 - int(ink[channel]);
            };
            const int black = left(3);
            line[x] = qRgb(left(0) * black / 255, left(1) * black / 255, left(2) * black / 255);
        }
    }
    return result;
}
} // namespace

namespace SrgbConversion {

QImage fromProfile(const QImage &picture, const QByteArray &iccProfile)
{
    const Profile source = opened(iccProfile);
    if (!source)
        return picture;
    const cmsColorSpaceSignature space = cmsGetColorSpace(source.get());
    const bool grey = picture.isGrayscale() && picture.format() != QImage::Format_Indexed8 &&
                      picture.format() != QImage::Format_Mono &&
                      picture.format() != QImage::Format_MonoLSB;
    if (grey && space == cmsSigGrayData) {
        const QImage in = picture.convertToFormat(QImage::Format_Grayscale8);
        QImage out(in.size(), QImage::Format_Grayscale8);
        const Profile target = srgbGrey();
        if (!transform(source.get(), TYPE_GRAY_8, target.get(), TYPE_GRAY_8, 0, in.constBits(),
                       in.bytesPerLine(), out))
            return picture;
        out.setDotsPerMeterX(picture.dotsPerMeterX());
        out.setDotsPerMeterY(picture.dotsPerMeterY());
        return out;
    }
    if (grey || space != cmsSigRgbData)
        return picture;

    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage in = picture.convertToFormat(format);
    QImage out(in.size(), format);
    out.fill(Qt::white);
    const Profile target(cmsCreate_sRGBProfile());
    // QImage keeps 32-bit pixels as one integer: blue, green, red, alpha in memory order.
    if (!transform(source.get(), TYPE_BGRA_8, target.get(), TYPE_BGRA_8, cmsFLAGS_COPY_ALPHA,
                   in.constBits(), in.bytesPerLine(), out))
        return picture;
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    out.setColorSpace(QColorSpace::SRgb);
    return out;
}

bool profileFits(const QByteArray &iccProfile, int components)
{
    const Profile profile = opened(iccProfile);
    if (!profile)
        return false;
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile.get());
    return (components == 1 && space == cmsSigGrayData) ||
           (components == 3 && space == cmsSigRgbData) ||
           (components == 4 && space == cmsSigCmykData);
}

QImage fromCmyk(const uchar *samples, int width, int height, qsizetype bytesPerLine, bool inverted,
                const QByteArray &iccProfile)
{
    const Profile source = opened(iccProfile);
    if (source && cmsGetColorSpace(source.get()) == cmsSigCmykData) {
        QImage out(width, height, QImage::Format_RGB32);
        out.fill(Qt::white);
        const Profile target(cmsCreate_sRGBProfile());
        if (transform(source.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, target.get(),
                      TYPE_BGRA_8, 0, samples, bytesPerLine, out)) {
            out.setColorSpace(QColorSpace::SRgb);
            return out;
        }
    }
    return plainlyMixed(samples, width, height, bytesPerLine, inverted);
}

QByteArray rgbProfile(const Chromaticities &primaries, Transfer transfer)
{
    Curve curve;
    switch (transfer) {
    case Transfer::Srgb:
        curve = srgbCurve();
        break;
    case Transfer::Bt709: {
        const cmsFloat64Number parameters[] = {1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081};
        curve.reset(cmsBuildParametricToneCurve(nullptr, 4, parameters));
        break;
    }
    case Transfer::Gamma22:
        curve.reset(cmsBuildGamma(nullptr, 2.2));
        break;
    case Transfer::Gamma28:
        curve.reset(cmsBuildGamma(nullptr, 2.8));
        break;
    case Transfer::Linear:
        curve.reset(cmsBuildGamma(nullptr, 1.0));
        break;
    }
    const cmsCIExyY white{primaries.whiteX, primaries.whiteY, 1.0};
    const cmsCIExyYTRIPLE rgb{{primaries.redX, primaries.redY, 1.0},
                              {primaries.greenX, primaries.greenY, 1.0},
                              {primaries.blueX, primaries.blueY, 1.0}};
    cmsToneCurve *curves[3] = {curve.get(), curve.get(), curve.get()};
    const Profile profile(cmsCreateRGBProfile(&white, &rgb, curves));
    cmsUInt32Number size = 0;
    if (!profile || !cmsSaveProfileToMem(profile.get(), nullptr, &size))
        return {};
    QByteArray bytes(qsizetype(size), '\0');
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size))
        return {};
    return bytes;
}

} // namespace SrgbConversion
