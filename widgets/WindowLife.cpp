#include "widgets/WindowLife.h"

#include <QCloseEvent>

void LoadableWindow::unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    emit unloaded();
    hide();
    deleteLater();
}

void LoadableWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    unload();
}
