#pragma once
#include <QByteArray>

// Tells HEIF and AVIF files (the photos of phones) from others by their first bytes, before
// anything else of them is read.
namespace HeifBrand {

// Whether a file starting with these bytes (at least the first 12) is a HEIF or AVIF file.
bool isHeif(const QByteArray &start);

} // namespace HeifBrand
