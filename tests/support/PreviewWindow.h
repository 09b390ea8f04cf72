#pragma once
#include "app/Form1.h"
#include "app/PrintPreviewWindow.h"

#include <QAction>
#include <QApplication>

// Opens the print preview as File > Print Preview... does, and finds its window.
inline PrintPreviewWindow *openPreview(Form1 &form)
{
    form.findChild<QAction *>(QStringLiteral("mnuPreview"))->trigger();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *preview = qobject_cast<PrintPreviewWindow *>(window))
            return preview;
    }
    return nullptr;
}

// A window's control by its accessible name, as a screen reader finds it.
template<typename Control>
Control *namedControl(const QWidget &window, const QString &accessibleName)
{
    for (Control *control : window.findChildren<Control *>()) {
        if (control->accessibleName() == accessibleName)
            return control;
    }
    return nullptr;
}
