#include "widgets/WindowBackground.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>

void paintWindowBackground(QWidget *window)
{
    const QString path = QStringLiteral(":/background.jpg");
    QPixmap background;
    if (!QPixmapCache::find(path, &background)) {
        background.load(path);
        QPixmapCache::insert(path, background);
    }
    QPainter painter(window);
    painter.drawPixmap(0, 0, background);
}
