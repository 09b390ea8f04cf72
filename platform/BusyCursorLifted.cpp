#include "platform/BusyCursorLifted.h"

#include <QCursor>
#include <QGuiApplication>

BusyCursorLifted::BusyCursorLifted()
{
    while (const QCursor *cursor = QGuiApplication::overrideCursor()) {
        m_lifted.append(cursor->shape());
        QGuiApplication::restoreOverrideCursor();
    }
}

BusyCursorLifted::~BusyCursorLifted()
{
    for (auto shape = m_lifted.crbegin(); shape != m_lifted.crend(); ++shape)
        QGuiApplication::setOverrideCursor(*shape);
}
