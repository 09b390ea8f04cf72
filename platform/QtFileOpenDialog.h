#pragma once
#include "services/FileOpenDialog.h"

#include <QFileDialog>

// dlgCommonDialog over one Qt file dialog kept for the whole run, so it remembers its folder and
// the last file chosen. It is Qt's own dialog on every desktop: its name filters then match
// regardless of case, and the filter descriptions are shown exactly as given.
class QtFileOpenDialog final : public FileOpenDialog
{
public:
    QtFileOpenDialog();

    void setTitle(const QString &title) override;
    void setCancelError(bool on) override;
    void setFilter(const QString &filter) override;
    bool showOpen() override;
    QString fileName() const override;

    // Qt name filters for a "description|patterns|description|patterns" filter: each shows its
    // description, and "*.*" matches every file as it does on the filter's home platform.
    static QStringList nameFilters(const QString &filter);

private:
    QFileDialog m_dialog;
    bool m_cancelError = false;
    QString m_fileName;
    QString m_lastChosen;
};
