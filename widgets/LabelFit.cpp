#include "widgets/LabelFit.h"

#include <QLabel>

void fitLabelToText(QLabel *label)
{
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    QRect box = label->geometry();
    if (needed <= box.width())
        return;
    if (label->alignment() & Qt::AlignRight)
        box.setLeft(box.right() + 1 - needed);
    else
        box.setWidth(needed);
    label->setGeometry(box);
}
