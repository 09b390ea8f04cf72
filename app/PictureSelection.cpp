#include "app/PictureSelection.h"

#include "services/FileOpenDialog.h"
#include "services/MessageBox.h"
#include "services/PictureLoader.h"
#include "widgets/BusyCursor.h"
#include "widgets/PictureBox.h"

#include <QDir>

const char *const pictureFilter = "Images (*.JPG;*.GIF;*.BMP)|*.JPG;*.GIF;*.BMP|All files(*.*)|*.*";

void choosePicture(FileOpenDialog &dialog, PictureLoader &loader, MessageBox &messages,
                   PictureBox *box, const QString &title)
{
    dialog.setTitle(title);
    dialog.setCancelError(false);
    dialog.setFilter(QString::fromLatin1(pictureFilter));
    dialog.showOpen();
    const QString path = dialog.fileName();
    if (path.isEmpty())
        return;

    LoadedPicture loaded;
    {
        // A large photo takes a second or two to decode and to scale for the preview.
        const BusyCursor busy;
        loaded = loader.load(path);
        if (!loaded.picture.isNull())
            box->setPicture(loaded.picture);
    }
    if (loaded.picture.isNull())
        messages.show(QStringLiteral("The picture \"%1\" could not be loaded.\n\n%2")
                          .arg(QDir::toNativeSeparators(path), loaded.error),
                      QString(), MessageBox::Icon::Warning);
}
