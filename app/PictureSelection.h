#pragma once
// Choosing a slot's picture: the shared file dialog, then the picture loaded into the slot's box.
// A file that cannot be loaded is reported with its name and the reason and leaves the slot's
// picture as it was, so a slot always holds a valid picture to print.
#include <QString>

class FileOpenDialog;
class MessageBox;
class PictureBox;
class PictureLoader;

extern const char *const pictureFilter;

void choosePicture(FileOpenDialog &dialog, PictureLoader &loader, MessageBox &messages,
                   PictureBox *box, const QString &title);
