#pragma once
#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

// A button added to a row of a window's buttons, with the name a screen reader says. It never
// takes Enter for itself, so Enter in a field of the window does not press it by surprise.
QPushButton *addButton(QBoxLayout *row, const QString &caption, const QString &accessibleName,
                       QWidget *parent);
