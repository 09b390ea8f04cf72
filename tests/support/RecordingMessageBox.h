#pragma once
#include "platform/MessageBox.h"

#include <QList>

// Records every message instead of showing it.
class RecordingMessageBox final : public MessageBox
{
public:
    struct Shown
    {
        QString text;
        QString title;
        Icon icon;
    };
    void show(const QString &text, const QString &title, Icon icon) override
    {
        shown.append({text, title, icon});
    }
    QList<Shown> shown;
};
