#pragma once
#include <QByteArray>
#include <QImage>

// Turns a picture's own colours into sRGB with littleCMS, once, when it loads, so that the slot,
// the print preview and the printed page show the same colours. A profile that does not parse, or
// does not fit the picture's colour model, is ignored: the picture is then taken as it is.
namespace SrgbConversion {

// An RGB or grey picture with the ICC profile its file carries. Grey pictures stay grey.
QImage fromProfile(const QImage &picture, const QByteArray &iccProfile);

// Whether littleCMS reads the profile and it fits pictures of that many colour components: grey,
// RGB or CMYK. A profile that does not is ignored, here and on the printed page.
bool profileFits(const QByteArray &iccProfile, int components);

// CMYK samples, four bytes a pixel, with the ICC profile of their file; inverted as Adobe software
// writes them (0 is full ink). Without a usable profile the inks are mixed plainly.
QImage fromCmyk(const uchar *samples, int width, int height, qsizetype bytesPerLine, bool inverted,
                const QByteArray &iccProfile);

// The ICC profile of an RGB space given by its primaries and white point (CIE xy) and one of the
// transfer curves below; how HEIF and AVIF files may describe their colours instead of a profile.
enum class Transfer { Srgb, Bt709, Gamma22, Gamma28, Linear };
struct Chromaticities
{
    double redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
};
QByteArray rgbProfile(const Chromaticities &primaries, Transfer transfer);

} // namespace SrgbConversion
