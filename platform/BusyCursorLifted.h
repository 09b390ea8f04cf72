#pragma once
#include <QList>
#include <Qt>

// Lifts any busy cursor while a dialog waits for the user, so the dialog shows its own cursors
// (an arrow, a text cursor over its fields); the busy cursor comes back when the dialog closes.
class BusyCursorLifted
{
public:
    BusyCursorLifted();
    ~BusyCursorLifted();
    Q_DISABLE_COPY_MOVE(BusyCursorLifted)

private:
    QList<Qt::CursorShape> m_lifted; // top of the stack first
};
