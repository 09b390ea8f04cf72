#pragma once
class QWidget;

// The light grey texture that all three windows draw from their top-left corner.
void paintWindowBackground(QWidget *window);
