#pragma once
// Choosing a slot's picture: the shared file dialog, then the picture loaded into the slot's box;
// or a picture file dropped on the box, loaded the same way. A file that cannot be loaded is
// reported with its name and the reason and leaves the slot's picture as it was, so a slot always
// holds a valid picture to print.
//
// A picture loads on a worker thread in two steps: first a quick look at screen size, which the
// box shows at once, then the whole picture, decoded from the same bytes of the file, which becomes
// the box's picture. The quick look fails for the same files as the whole picture, so a damaged
// file is reported before anything is shown. What can still fail later (memory ran out, the
// decoder stopped) is reported the same way, and the box shows its earlier picture again. A print
// or the preview finishes the loading first; a new choice for the box supersedes it.
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class FileOpenDialog;
class MessageBox;
class PictureBox;
class PictureLoader;
struct LoadedPicture;

// The dialog's filter: the two entries of the window's design, first and unchanged, then
// "All pictures" with every format the loader reads (suffixes as PictureLoader::suffixes() gives
// them).
QString pictureFilter(const QStringList &suffixes);

class PictureSelection : public QObject
{
    Q_OBJECT
public:
    PictureSelection(FileOpenDialog &dialog, PictureLoader &loader, MessageBox &messages);
    // Waits for the loads still running: they use the loader.
    ~PictureSelection() override;

    void choosePicture(PictureBox *box, const QString &title);
    // A file dropped on the box: loaded as if chosen in the dialog, whose next opening offers it
    // once it has loaded.
    void dropPicture(PictureBox *box, const QString &path);
    // Waits, with the busy cursor, until the box holds the whole picture chosen last. False when
    // that picture failed to load (the user has been told, and the box keeps its earlier one).
    bool finishLoading(PictureBox *box);
    // Whether a picture for the box is still being decoded.
    bool isLoading(PictureBox *box) const { return m_loading.count(box) > 0; }

private:
    struct Loading;

    // dropped: not chosen in the dialog, which offers the file next once it has loaded.
    void startLoading(PictureBox *box, const QString &path, bool dropped);
    // The box's decoding delivered a result.
    void takeDelivered(PictureBox *box);
    // Shows what the decoding has delivered so far in the box; the reason when it failed.
    QString take(PictureBox *box, Loading &loading);
    void reportFailure(const QString &path, const QString &reason);

    FileOpenDialog &m_dialog;
    PictureLoader &m_loader;
    MessageBox &m_messages;
    std::map<PictureBox *, std::unique_ptr<Loading>> m_loading;
};
