#pragma once
#include "services/FileOpenDialog.h"

#include <QFileDialog>

#include <memory>

class FilePreviewPane;
class PictureLoader;
class QLineEdit;

// dlgCommonDialog over one Qt file dialog kept for the whole run, so it remembers its folder and
// the last file chosen. It is made at its first opening: a start that opens no picture does not
// pay for it. It is Qt's own dialog on every desktop: its name filters then match
// regardless of case, and the filter descriptions are shown exactly as given.
//
// Beside the list, a preview pane shows the highlighted picture, read by the loader given, and its
// size in pixels.
//
// Every opening puts the keyboard focus in the name box with the whole remembered name selected,
// so that whatever the user types replaces it, and Enter on a name that exists takes that file,
// also while the box's completion list is open.
class QtFileOpenDialog final : public FileOpenDialog, private QObject
{
public:
    explicit QtFileOpenDialog(PictureLoader &pictures);

    void setTitle(const QString &title) override;
    void setCancelError(bool on) override;
    void setFilter(const QString &filter) override;
    bool showOpen() override;
    QString fileName() const override;
    void setFileName(const QString &path) override;

    // Qt name filters for a "description|patterns|description|patterns" filter: each shows its
    // description, and "*.*" matches every file as it does on the filter's home platform.
    static QStringList nameFilters(const QString &filter);

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QFileDialog &dialog();
    void addPreview();
    void selectWholeName();
    QString typedFile() const;

    PictureLoader &m_pictures;
    std::unique_ptr<QFileDialog> m_dialog;
    QString m_title;
    QStringList m_nameFilters;
    QLineEdit *m_nameBox = nullptr;
    QWidget *m_completions = nullptr;
    FilePreviewPane *m_preview = nullptr;
    bool m_cancelError = false;
    // Until the user's first key of an opening, the name box keeps its whole text selected, even
    // when the dialog fills it in again after its folder has been read.
    bool m_untouched = false;
    QString m_fileName;
    QString m_lastChosen;
};
