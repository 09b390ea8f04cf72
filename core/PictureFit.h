#pragma once
// How a slot's picture fills the slot. Stretch, the default, draws the whole picture over the whole
// slot whatever its proportions. Fill keeps the proportions and covers the slot; what overflows is
// cropped, and the placement says which part shows. Fit keeps the proportions and shows the whole
// picture, centred; the rest of the slot is white. The slot's edges stay where its fields put them
// in every mode; only the picture inside changes.
#include "core/Length.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

struct PictureFit
{
    enum class Mode { Stretch, Fill, Fit };

    // An arrow key moves a filled picture this far on paper; with Shift, the fine step.
    static constexpr Length arrowStep = Length::fromMillimetres(1);
    static constexpr Length fineArrowStep = Length::fromMillimetres(0.1);
    static constexpr QPointF centred{0.5, 0.5};

    Mode mode = Mode::Stretch;
    // Where the shown part of a filled picture lies, across and down, as a fraction of what
    // overflows the slot: 0 shows the picture's left (top) edge, 1 its right (bottom) edge. A
    // fraction stays right at any slot size and for any copy of the picture, and within 0 to 1 no
    // white gap can appear.
    QPointF placement = centred;

    // The picture's captions, as the menus show them, and back; empty for an unknown caption.
    static QString caption(Mode mode);
    static std::optional<Mode> modeOf(const QString &caption);

    // The rectangle of the picture, in its pixels, that is drawn over the whole slot. In Fit it
    // reaches beyond the picture, and what lies beyond is white.
    QRectF sourceRect(const QSizeF &slotTwips, const QSizeF &pictureSize) const;

    // Only a filled picture can be moved, and only where it overflows its slot.
    bool canMove() const { return mode == Mode::Fill; }
    // Moves the picture on paper by (dx, dy) (right and down are positive), as far as it can go
    // without uncovering the slot; the parts that do not overflow stay as they are.
    void movePicture(Length dx, Length dy, const QSizeF &slotTwips, const QSizeF &pictureSize);
    void centre() { placement = centred; }

    // Moves the picture one arrow step the key's way (Left, Right, Up, Down; the fine step with
    // Shift); false, and nothing moved, for any other key.
    bool moveByArrow(int key, Qt::KeyboardModifiers modifiers, const QSizeF &slotTwips,
                     const QSizeF &pictureSize);

    bool operator==(const PictureFit &other) const
    {
        return mode == other.mode && placement == other.placement;
    }
    bool operator!=(const PictureFit &other) const { return !(*this == other); }
};
