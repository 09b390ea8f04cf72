#include "core/PictureFit.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<PictureFit::Mode, const char *>, 3> captions{{
    {PictureFit::Mode::Stretch, "Stretch"},
    {PictureFit::Mode::Fill, "Fill"},
    {PictureFit::Mode::Fit, "Fit"},
}};

bool drawable(const QSizeF &slotTwips, const QSizeF &pictureSize)
{
    return slotTwips.width() > 0 && slotTwips.height() > 0 && pictureSize.width() > 0 &&
           pictureSize.height() > 0;
}

// How much of the picture, in its pixels, spans the slot: the slot's proportions, as large as the
// picture holds when it fills the slot, or as small as holds the whole picture when it fits. The
// side that binds is the picture's own, exactly.
QSizeF shownSize(PictureFit::Mode mode, const QSizeF &slotTwips, const QSizeF &pictureSize)
{
    const bool slotWider =
        slotTwips.width() * pictureSize.height() > slotTwips.height() * pictureSize.width();
    const bool widthBinds = (mode == PictureFit::Mode::Fill) == slotWider;
    return widthBinds ? QSizeF(pictureSize.width(),
                               pictureSize.width() * slotTwips.height() / slotTwips.width())
                      : QSizeF(pictureSize.height() * slotTwips.width() / slotTwips.height(),
                               pictureSize.height());
}

// The new fraction after moving the picture by move twips where it overflows by overflow twips.
// Moving the picture right shows more of its left part, so the fraction falls.
double moved(double fraction, double move, double overflow, double slot)
{
    // Less than a billionth of the slot is rounding, not a picture that overflows.
    if (overflow <= slot * 1e-9)
        return fraction;
    return std::clamp(fraction - move / overflow, 0.0, 1.0);
}
} // namespace

QString PictureFit::caption(Mode mode)
{
    for (const auto &[each, text] : captions) {
        if (each == mode)
            return QString::fromLatin1(text);
    }
    return {};
}

std::optional<PictureFit::Mode> PictureFit::modeOf(const QString &caption)
{
    for (const auto &[mode, text] : captions) {
        if (caption == QLatin1String(text))
            return mode;
    }
    return std::nullopt;
}

QRectF PictureFit::sourceRect(const QSizeF &slotTwips, const QSizeF &pictureSize) const
{
    const QRectF whole(QPointF(0, 0), pictureSize);
    if (mode == Mode::Stretch || !drawable(slotTwips, pictureSize))
        return whole;
    const QSizeF shown = shownSize(mode, slotTwips, pictureSize);
    // Fit centres the picture; Fill places the shown part within the overflow.
    const QPointF where = mode == Mode::Fill ? placement : centred;
    const QSizeF spare = pictureSize - shown;
    return QRectF(QPointF(spare.width() * where.x(), spare.height() * where.y()), shown);
}

void PictureFit::movePicture(Length dx, Length dy, const QSizeF &slotTwips,
                             const QSizeF &pictureSize)
{
    if (!canMove() || !drawable(slotTwips, pictureSize))
        return;
    const QSizeF shown = shownSize(mode, slotTwips, pictureSize);
    const QSizeF overflow = (pictureSize - shown) * (slotTwips.width() / shown.width());
    placement = QPointF(moved(placement.x(), dx.twips(), overflow.width(), slotTwips.width()),
                        moved(placement.y(), dy.twips(), overflow.height(), slotTwips.height()));
}

bool PictureFit::moveByArrow(int key, Qt::KeyboardModifiers modifiers, const QSizeF &slotTwips,
                             const QSizeF &pictureSize)
{
    const double step = (modifiers & Qt::ShiftModifier ? fineArrowStep : arrowStep).twips();
    double dx = 0;
    double dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        return false;
    }
    movePicture(Length::fromTwips(dx), Length::fromTwips(dy), slotTwips, pictureSize);
    return true;
}
