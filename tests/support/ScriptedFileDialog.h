#pragma once
#include "services/FileOpenDialog.h"

#include <QStringList>

// A file dialog that records how it was set up and "chooses" the names the test queued, one per
// showing; an empty name is Cancel.
class ScriptedFileDialog final : public FileOpenDialog
{
public:
    struct Shown
    {
        QString title;
        QString filter;
        bool cancelError;
    };

    void setTitle(const QString &title) override { m_title = title; }
    void setCancelError(bool on) override { m_cancelError = on; }
    void setFilter(const QString &filter) override { m_filter = filter; }
    bool showOpen() override
    {
        shown.append({m_title, m_filter, m_cancelError});
        m_fileName = answers.isEmpty() ? QString() : answers.takeFirst();
        return !m_fileName.isEmpty() || !m_cancelError;
    }
    QString fileName() const override { return m_fileName; }
    void setFileName(const QString &path) override { remembered = path; }

    QStringList answers;
    QList<Shown> shown;
    QString remembered; // the last name given by setFileName()

private:
    QString m_title;
    QString m_filter;
    bool m_cancelError = true;
    QString m_fileName;
};
