#include "widgets/PickOnlyList.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace {
// Drops wheel turns over a list that does not hold the keyboard focus: scrolling past the window
// must not change a slot's cover type.
class WheelOnlyWithFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel) {
            auto *list = static_cast<QWidget *>(watched);
            if (!list->hasFocus()) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void makePickOnly(QComboBox *list)
{
    list->setCompleter(nullptr);
    // An editable combo box picks the entry that equals its text when Enter is pressed or when it
    // loses focus; only its drop-down list and arrow keys may pick here.
    QObject::disconnect(list->lineEdit(), SIGNAL(returnPressed()), list, nullptr);
    QObject::disconnect(list->lineEdit(), SIGNAL(editingFinished()), list, nullptr);
    // The wheel neither takes the focus nor picks without it.
    list->setFocusPolicy(Qt::StrongFocus);
    list->installEventFilter(new WheelOnlyWithFocus(list));
}
