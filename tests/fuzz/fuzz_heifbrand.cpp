// Feeds arbitrary bytes, as the start of a picture file, to the check that sends HEIF and AVIF
// files to libheif: no read outside the bytes, whatever the box's declared size.
#include "pictures/HeifBrand.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    HeifBrand::isHeif(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
