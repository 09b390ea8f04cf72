#pragma once
// What makes a printed slot a finished cover, chosen per slot from the picture's menu: crop marks
// at the corners, a picture that bleeds past the cut line, the marks of a jewel-case tray card's
// spine folds or of a booklet's middle fold, a disc label's hub hole, and the picture turned by
// quarter turns. All of it is off, and the picture unturned, until the user chooses it.
#include "core/Length.h"
#include "services/StoredJpeg.h"

#include <QImage>
#include <QString>

#include <optional>

struct CoverFinish
{
    enum class Item { CropMarks, Bleed, SpineFolds, MiddleFold, HubHole };

    // How far the picture runs past the cover's edges with bleed.
    static constexpr Length bleedWidth = Length::fromMillimetres(3);
    // Marks lie on the extensions of the cover's edges (or folds), this far out from the cover,
    // and are this long.
    static constexpr Length markGap = Length::fromMillimetres(3);
    static constexpr Length markLength = Length::fromMillimetres(4);
    // A fold mark is dashed: three dashes with two gaps between them, so its ink spans the whole
    // mark.
    static constexpr Length foldDash = Length::fromMillimetres(1);
    static constexpr Length foldDashGap = Length::fromMillimetres(0.5);
    // A jewel case's spine, where a tray card folds.
    static constexpr Length spineWidth = Length::fromInches(0.25);
    static constexpr Length hubHoleDiameter = Length::fromMillimetres(41);

    bool cropMarks = false;
    bool bleed = false;
    bool spineFolds = false;
    bool middleFold = false;
    bool hubHole = false;
    // Quarter turns clockwise, 0 to 3.
    int quarterTurns = 0;

    // The items' captions, as the menus show them, and back; empty for an unknown caption.
    static QString caption(Item item);
    static std::optional<Item> itemOf(const QString &caption);
    bool isOn(Item item) const;
    void set(Item item, bool on);

    void turnRight() { quarterTurns = (quarterTurns + 1) % 4; }
    void turnLeft() { quarterTurns = (quarterTurns + 3) % 4; }
    // The picture as it is laid on the cover: turned by the quarter turns, its own marks kept.
    QImage turned(const QImage &picture) const;
    // A stored JPEG as it is laid on the cover: its orientation followed by the quarter turns, so
    // that a printer turns its own data as turned() turns the picture.
    StoredJpeg turned(StoredJpeg jpeg) const;
    // A size of the picture, as it lies turned.
    QSizeF turnedSize(const QSizeF &size) const;

    // Where the crop marks begin, out from the cover: further out with bleed, so that they stay
    // clear of the picture.
    Length markOffset() const { return bleed ? bleedWidth + Length::fromMillimetres(1) : markGap; }
    // Whether crop marks are drawn: chosen, or brought by the bleed.
    bool drawsCropMarks() const { return cropMarks || bleed; }

    bool operator==(const CoverFinish &other) const
    {
        return cropMarks == other.cropMarks && bleed == other.bleed &&
               spineFolds == other.spineFolds && middleFold == other.middleFold &&
               hubHole == other.hubHole && quarterTurns == other.quarterTurns;
    }
    bool operator!=(const CoverFinish &other) const { return !(*this == other); }
};
