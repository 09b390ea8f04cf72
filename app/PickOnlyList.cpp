#include "app/PickOnlyList.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
class SwallowEnter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void makePickOnly(QComboBox *list)
{
    list->setCompleter(nullptr);
    // Keys reach the combo box, which hands them to its line edit directly, so the filter sits on
    // both. The open drop-down list is a window of its own and still takes Enter as a pick.
    auto *filter = new SwallowEnter(list);
    list->installEventFilter(filter);
    list->lineEdit()->installEventFilter(filter);
}
