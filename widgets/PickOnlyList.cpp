#include "widgets/PickOnlyList.h"

#include <QComboBox>
#include <QLineEdit>

void makePickOnly(QComboBox *list)
{
    list->setCompleter(nullptr);
    // An editable combo box picks the entry that equals its text when Enter is pressed or when it
    // loses focus; only its drop-down list and arrow keys may pick here.
    QObject::disconnect(list->lineEdit(), SIGNAL(returnPressed()), list, nullptr);
    QObject::disconnect(list->lineEdit(), SIGNAL(editingFinished()), list, nullptr);
}
