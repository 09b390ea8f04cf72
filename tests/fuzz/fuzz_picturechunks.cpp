// Feeds arbitrary bytes, as a PNG, WebP or TIFF file would hold them, to the reading of embedded
// ICC profiles and of WebP's lossless mark: no read outside the file, no runaway inflating, and a
// profile never larger than the limit.
#include "pictures/PictureFileChunks.h"
#include "tests/fuzz/Require.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QByteArray profile = PictureFileChunks::iccProfile(file);
    require(profile.size() <= 16 * 1024 * 1024);
    PictureFileChunks::isLosslessWebp(file);
    return 0;
}
