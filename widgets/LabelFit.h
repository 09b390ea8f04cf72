#pragma once
#include <QList>

class QLabel;

// Widens a label whose caption does not fit the box the window design gives it, keeping the edge
// its text is aligned to, so no caption is cut whatever font the desktop uses.
void fitLabelToText(QLabel *label);

// Keeps a row of fitted labels, given left to right, apart and inside the window: from the right,
// each label that reaches past rightEdge or into its right-hand neighbour moves left, so that a
// caption widened for the desktop's font is neither cut at the window's edge nor hidden under
// the next one.
void fitLabelRow(const QList<QLabel *> &row, int rightEdge);
