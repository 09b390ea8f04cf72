#include "app/PictureSelection.h"

#include "services/FileOpenDialog.h"
#include "services/MessageBox.h"
#include "services/PictureLoader.h"
#include "widgets/BusyCursor.h"
#include "widgets/PictureBox.h"

#include <QDir>
#include <QFileInfo>

namespace {
// False when the file could not be loaded; the user has been told why.
bool loadInto(PictureLoader &loader, MessageBox &messages, PictureBox *box, const QString &path)
{
    LoadedPicture loaded;
    {
        // A large photo takes a second or two to decode and to scale for the preview.
        const BusyCursor busy;
        loaded = loader.load(path);
        if (!loaded.picture.isNull())
            box->setPicture(loaded.picture, QFileInfo(path).fileName());
    }
    if (!loaded.picture.isNull())
        return true;
    messages.show(QStringLiteral("The picture \"%1\" could not be loaded.\n\n%2")
                      .arg(QDir::toNativeSeparators(path), loaded.error),
                  QString(), MessageBox::Icon::Warning);
    return false;
}
} // namespace

QString pictureFilter(const QStringList &suffixes)
{
    QStringList patterns;
    for (const QString &suffix : suffixes)
        patterns << QStringLiteral("*.") + suffix;
    return QStringLiteral("Images (*.JPG;*.GIF;*.BMP)|*.JPG;*.GIF;*.BMP|All files(*.*)|*.*") +
           QStringLiteral("|All pictures|") + patterns.join(QLatin1Char(';'));
}

void choosePicture(FileOpenDialog &dialog, PictureLoader &loader, MessageBox &messages,
                   PictureBox *box, const QString &title)
{
    dialog.setTitle(title);
    dialog.setCancelError(false);
    dialog.setFilter(pictureFilter(loader.suffixes()));
    dialog.showOpen();
    const QString path = dialog.fileName();
    if (path.isEmpty())
        return;
    loadInto(loader, messages, box, path);
}

void dropPicture(FileOpenDialog &dialog, PictureLoader &loader, MessageBox &messages,
                 PictureBox *box, const QString &path)
{
    if (loadInto(loader, messages, box, path))
        dialog.setFileName(path);
}
