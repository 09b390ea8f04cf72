#include "platform/QtFileOpenDialog.h"

#include <QAbstractItemView>
#include <QCompleter>

QtFileOpenDialog::QtFileOpenDialog()
{
    m_dialog.setObjectName(QStringLiteral("dlgCommonDialog"));
    m_dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Shows each filter's description alone; the patterns we add for Qt stay out of sight.
    m_dialog.setOption(QFileDialog::HideNameFilterDetails);
    m_dialog.setAcceptMode(QFileDialog::AcceptOpen);
    m_dialog.setFileMode(QFileDialog::ExistingFile);
}

void QtFileOpenDialog::setTitle(const QString &title)
{
    m_dialog.setWindowTitle(title);
}

void QtFileOpenDialog::setCancelError(bool on)
{
    m_cancelError = on;
}

void QtFileOpenDialog::setFilter(const QString &filter)
{
    m_dialog.setNameFilters(nameFilters(filter));
}

QStringList QtFileOpenDialog::nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        result << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                      QLatin1Char(')');
    }
    return result;
}

bool QtFileOpenDialog::showOpen()
{
    if (!m_lastChosen.isEmpty())
        m_dialog.selectFile(m_lastChosen);
    const bool accepted = m_dialog.exec() == QDialog::Accepted;
    // A name typed and taken with Enter can leave its completion list open after the dialog has
    // closed, where it would take the next click and keys meant for the main window.
    for (QCompleter *completer : m_dialog.findChildren<QCompleter *>()) {
        if (completer->popup())
            completer->popup()->hide();
    }
    const QStringList chosen = m_dialog.selectedFiles();
    m_fileName = accepted && !chosen.isEmpty() ? chosen.constFirst() : QString();
    if (!m_fileName.isEmpty())
        m_lastChosen = m_fileName;
    return accepted || !m_cancelError;
}

QString QtFileOpenDialog::fileName() const
{
    return m_fileName;
}
