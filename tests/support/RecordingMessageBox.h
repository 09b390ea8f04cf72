#pragma once
#include "services/MessageBox.h"

#include <QList>

#include <functional>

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
        if (whenShown)
            whenShown();
    }
    QList<Shown> shown;
    // Runs while a message is "on screen", to look at the program at that moment.
    std::function<void()> whenShown;
};
