#pragma once
// Choosing a slot's picture: the shared file dialog, then the picture loaded into the slot's box;
// or a picture file dropped on the box, loaded the same way. A file that cannot be loaded is
// reported with its name and the reason and leaves the slot's picture as it was, so a slot always
// holds a valid picture to print.
#include <QString>
#include <QStringList>

class FileOpenDialog;
class MessageBox;
class PictureBox;
class PictureLoader;

// The dialog's filter: the two entries of the window's design, first and unchanged, then
// "All pictures" with every format the loader reads (suffixes as PictureLoader::suffixes() gives
// them).
QString pictureFilter(const QStringList &suffixes);

void choosePicture(FileOpenDialog &dialog, PictureLoader &loader, MessageBox &messages,
                   PictureBox *box, const QString &title);

// A file dropped on the box: loaded as if chosen in the dialog, whose next opening offers it once
// it has loaded.
void dropPicture(FileOpenDialog &dialog, PictureLoader &loader, MessageBox &messages,
                 PictureBox *box, const QString &path);
