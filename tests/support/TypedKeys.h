#pragma once
// Keys a user presses in a text field, for QTestEventList rows.
#include <QString>
#include <QTestEventList>

namespace TypedKeys {

// Select all, then type text over it; the empty text is a Backspace.
inline QTestEventList replacing(const QString &text)
{
    QTestEventList events;
    events.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        events.addKeyClick(Qt::Key_Backspace);
    else
        events.addKeyClicks(text);
    return events;
}

inline QTestEventList replacing(const char *text)
{
    return replacing(QString::fromUtf8(text));
}

// End, then Backspace the given number of times, then type text. (A QTestEventList owns its
// events: lists are built by adding keys, never by joining lists.)
inline void addFromEnd(QTestEventList &events, int backspaces, const QString &then)
{
    events.addKeyClick(Qt::Key_End);
    for (int i = 0; i < backspaces; ++i)
        events.addKeyClick(Qt::Key_Backspace);
    events.addKeyClicks(then);
}

inline QTestEventList fromEnd(int backspaces, const QString &then)
{
    QTestEventList events;
    addFromEnd(events, backspaces, then);
    return events;
}

inline QTestEventList fromEnd(int backspaces, const char *then)
{
    return fromEnd(backspaces, QString::fromUtf8(then));
}

} // namespace TypedKeys
