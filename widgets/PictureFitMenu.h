#pragma once
#include "core/PictureFit.h"

#include <functional>

class QKeyEvent;
class QMenu;
class QPoint;
class QWidget;

// The menu on a slot's picture that chooses how the picture fills the slot: "Stretch", "Fill" and
// "Fit", the current one checked, and "Centre the picture", which only a filled picture can use.
// It pops up at once, calls chosen with the new fit when an item is picked, and deletes itself
// when it closes.
QMenu *popUpPictureFitMenu(QWidget *owner, const PictureFit &current, const QPoint &globalPos,
                           const std::function<void(const PictureFit &)> &chosen);

// Whether a key asks for the context menu of the widget that has the focus: the Menu key, or
// Shift+F10.
bool asksForContextMenu(const QKeyEvent *event);
