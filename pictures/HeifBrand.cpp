#include "pictures/HeifBrand.h"

#include <algorithm>
#include <array>

namespace HeifBrand {

bool isHeif(const QByteArray &start)
{
    // An ISO media file: its first box, "ftyp", names a major brand, a version and then the
    // compatible brands. libheif reads a file when one of them is a HEIF or AVIF brand.
    static const std::array<QByteArray, 12> brands{"heic", "heix", "hevc", "hevx", "heim", "heis",
                                                   "hevm", "hevs", "mif1", "msf1", "avif", "avis"};
    if (start.size() < 12 || start.mid(4, 4) != "ftyp")
        return false;
    const auto *size = reinterpret_cast<const uchar *>(start.constData());
    const qsizetype boxEnd = std::min<qsizetype>(
        start.size(), qsizetype(size[0]) << 24 | size[1] << 16 | size[2] << 8 | size[3]);
    for (qsizetype at = 8; at + 4 <= boxEnd; at += at == 8 ? 8 : 4) {
        if (std::find(brands.begin(), brands.end(), start.mid(at, 4)) != brands.end())
            return true;
    }
    return false;
}

} // namespace HeifBrand
