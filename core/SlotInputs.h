#pragma once
#include "core/CoverFinish.h"
#include "core/PictureFit.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// What one print slot holds at the moment a print command runs: the four centimetre fields as
// typed, the slot's full-resolution picture, its frame and circle boxes, how its picture fills it,
// the picture's file name, without its folder, empty for the built-in placeholder picture, and
// what makes it a finished cover, and the bytes of the picture's file as they were read when the
// picture loaded (empty for the placeholder).
struct SlotInputs
{
    QString width;
    QString height;
    QString x;
    QString y;
    QImage picture;
    bool frame = false;
    bool circle = false;
    PictureFit fit = {};
    QString pictureName{};
    CoverFinish finish{};
    QByteArray pictureFileBytes{};
};
