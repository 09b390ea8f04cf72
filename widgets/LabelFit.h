#pragma once
class QLabel;

// Widens a label whose caption does not fit the box the window design gives it, keeping the edge
// its text is aligned to, so no caption is cut whatever font the desktop uses.
void fitLabelToText(QLabel *label);
