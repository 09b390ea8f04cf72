#include "widgets/ButtonRow.h"

#include <QBoxLayout>
#include <QPushButton>

QPushButton *addButton(QBoxLayout *row, const QString &caption, const QString &accessibleName,
                       QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAccessibleName(accessibleName);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}
