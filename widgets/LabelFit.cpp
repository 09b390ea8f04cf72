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

void fitLabelRow(const QList<QLabel *> &row, int rightEdge)
{
    int limit = rightEdge; // the first column the label may not reach
    for (auto label = row.crbegin(); label != row.crend(); ++label) {
        QRect box = (*label)->geometry();
        if (box.right() >= limit)
            box.moveRight(limit - 1);
        (*label)->setGeometry(box);
        limit = box.left();
    }
}
