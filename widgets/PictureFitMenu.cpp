#include "widgets/PictureFitMenu.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>

QMenu *popUpPictureFitMenu(QWidget *owner, const PictureFit &current, const QPoint &globalPos,
                           const std::function<void(const PictureFit &)> &chosen)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("mnuPictureFit"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *modes = new QActionGroup(menu);
    for (PictureFit::Mode mode :
         {PictureFit::Mode::Stretch, PictureFit::Mode::Fill, PictureFit::Mode::Fit}) {
        QAction *item = menu->addAction(PictureFit::caption(mode));
        item->setObjectName(QStringLiteral("mnuFit") + PictureFit::caption(mode));
        item->setCheckable(true);
        item->setChecked(mode == current.mode);
        modes->addAction(item);
        QObject::connect(item, &QAction::triggered, menu, [current, mode, chosen] {
            PictureFit fit = current;
            fit.mode = mode;
            chosen(fit);
        });
    }
    menu->addSeparator();
    QAction *centre = menu->addAction(QStringLiteral("Centre the picture"));
    centre->setObjectName(QStringLiteral("mnuFitCentre"));
    centre->setEnabled(current.canMove());
    QObject::connect(centre, &QAction::triggered, menu, [current, chosen] {
        PictureFit fit = current;
        fit.centre();
        chosen(fit);
    });
    menu->popup(globalPos);
    return menu;
}

bool asksForContextMenu(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Menu ||
           (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
}
