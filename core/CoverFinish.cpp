#include "core/CoverFinish.h"

#include "core/LosslessPicture.h"

#include <QTransform>

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<CoverFinish::Item, const char *>, 5> captions{{
    {CoverFinish::Item::CropMarks, "Crop marks"},
    {CoverFinish::Item::Bleed, "Bleed"},
    {CoverFinish::Item::SpineFolds, "Spine folds"},
    {CoverFinish::Item::MiddleFold, "Middle fold"},
    {CoverFinish::Item::HubHole, "Hub hole"},
}};
} // namespace

QString CoverFinish::caption(Item item)
{
    for (const auto &[each, text] : captions) {
        if (each == item)
            return QString::fromLatin1(text);
    }
    return {};
}

std::optional<CoverFinish::Item> CoverFinish::itemOf(const QString &caption)
{
    for (const auto &[item, text] : captions) {
        if (caption.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return item;
    }
    return std::nullopt;
}

bool CoverFinish::isOn(Item item) const
{
    switch (item) {
    case Item::CropMarks:
        return cropMarks;
    case Item::Bleed:
        return bleed;
    case Item::SpineFolds:
        return spineFolds;
    case Item::MiddleFold:
        return middleFold;
    case Item::HubHole:
        return hubHole;
    }
    return false;
}

void CoverFinish::set(Item item, bool on)
{
    switch (item) {
    case Item::CropMarks:
        cropMarks = on;
        break;
    case Item::Bleed:
        bleed = on;
        break;
    case Item::SpineFolds:
        spineFolds = on;
        break;
    case Item::MiddleFold:
        middleFold = on;
        break;
    case Item::HubHole:
        hubHole = on;
        break;
    }
}

QImage CoverFinish::turned(const QImage &picture) const
{
    if (quarterTurns % 4 == 0 || picture.isNull())
        return picture;
    QImage turnedPicture = picture.transformed(QTransform().rotate(90.0 * quarterTurns));
    // A lossless picture stays lossless on the page when turned.
    if (LosslessPicture::isMarked(picture))
        LosslessPicture::mark(turnedPicture);
    return turnedPicture;
}

StoredJpeg CoverFinish::turned(StoredJpeg jpeg) const
{
    QTransform turn;
    for (int i = 0; i < quarterTurns % 4; ++i)
        turn *= StoredJpeg::mapOf(QImageIOHandler::TransformationRotate90);
    const QTransform wanted = StoredJpeg::mapOf(jpeg.orientation) * turn;
    // The eight orientations are every way a rectangle can be turned and mirrored: one is it.
    for (int flags = 0; flags < 8; ++flags) {
        const auto orientation = QImageIOHandler::Transformations(flags);
        if (StoredJpeg::mapOf(orientation) == wanted) {
            jpeg.orientation = orientation;
            break;
        }
    }
    return jpeg;
}

QSizeF CoverFinish::turnedSize(const QSizeF &size) const
{
    return quarterTurns % 2 == 0 ? size : size.transposed();
}
