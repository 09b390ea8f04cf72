#pragma once
#include <QString>

// The main window's one file-open dialog (dlgCommonDialog), shared by both slots. It keeps the
// file name of its last use.
class FileOpenDialog
{
public:
    virtual ~FileOpenDialog() = default;
    virtual void setTitle(const QString &title) = 0;
    // With cancel reporting on, Cancel makes showOpen() return false; with it off, Cancel returns
    // normally and leaves the file name empty.
    virtual void setCancelError(bool on) = 0;
    // Description and pattern pairs separated by "|", e.g. "Images (*.JPG)|*.JPG|All
    // files(*.*)|*.*".
    virtual void setFilter(const QString &filter) = 0;
    virtual bool showOpen() = 0;
    virtual QString fileName() const = 0;
    // Makes path the name offered at the next opening, as if it had been chosen in the dialog.
    virtual void setFileName(const QString &path) = 0;
};
