#include "platform/QtFileOpenDialog.h"

#include "platform/FilePreviewPane.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QTimer>

QtFileOpenDialog::QtFileOpenDialog(PictureLoader &pictures)
    : m_pictures(pictures)
{}

QFileDialog &QtFileOpenDialog::dialog()
{
    if (m_dialog)
        return *m_dialog;
    m_dialog = std::make_unique<QFileDialog>();
    m_dialog->setObjectName(QStringLiteral("dlgCommonDialog"));
    m_dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Shows each filter's description alone; the patterns we add for Qt stay out of sight.
    m_dialog->setOption(QFileDialog::HideNameFilterDetails);
    m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    m_dialog->setWindowTitle(m_title);
    m_dialog->setNameFilters(m_nameFilters);

    m_nameBox = m_dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (m_nameBox) {
        m_nameBox->installEventFilter(this);
        QObject::connect(m_nameBox, &QLineEdit::textChanged, this, [this] {
            if (m_untouched && m_nameBox->hasFocus())
                m_nameBox->selectAll();
        });
        if (QCompleter *completer = m_nameBox->completer()) {
            m_completions = completer->popup();
            m_completions->installEventFilter(this);
        }
    }
    addPreview();
    m_dialog->installEventFilter(this);
    return *m_dialog;
}

void QtFileOpenDialog::setTitle(const QString &title)
{
    m_title = title;
    if (m_dialog)
        m_dialog->setWindowTitle(title);
}

void QtFileOpenDialog::setCancelError(bool on)
{
    m_cancelError = on;
}

void QtFileOpenDialog::setFilter(const QString &filter)
{
    m_nameFilters = nameFilters(filter);
    if (m_dialog)
        m_dialog->setNameFilters(m_nameFilters);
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

// The preview sits beside the list of files, in the splitter that holds the list.
void QtFileOpenDialog::addPreview()
{
    const QSize withoutPreview = m_dialog->sizeHint();
    m_preview = new FilePreviewPane(m_pictures);
    if (auto *splitter = m_dialog->findChild<QSplitter *>(QStringLiteral("splitter"))) {
        splitter->addWidget(m_preview);
        const int at = splitter->indexOf(m_preview);
        splitter->setCollapsible(at, false);
        splitter->setStretchFactor(at, 0);
    } else {
        m_dialog->layout()->addWidget(m_preview);
    }
    // Wider by the pane, so the list keeps the room it had.
    m_dialog->resize(withoutPreview.width() + m_preview->sizeHint().width(),
                     withoutPreview.height());
    // A click or an arrow key in the list moves the current file; a name typed in the name box
    // may name one that the list does not highlight.
    QObject::connect(m_dialog.get(), &QFileDialog::currentChanged, m_preview,
                     &FilePreviewPane::showFile);
    if (m_nameBox) {
        QObject::connect(m_nameBox, &QLineEdit::textChanged, m_preview, [this] {
            const QString file = typedFile();
            if (!file.isEmpty())
                m_preview->showFile(file);
        });
    }
}

bool QtFileOpenDialog::showOpen()
{
    QFileDialog &shown = dialog();
    // Each opening starts from an empty pane: the remembered file shows once the folder is read.
    m_preview->showFile(QString());
    if (!m_lastChosen.isEmpty())
        shown.selectFile(m_lastChosen);
    m_untouched = true;
    const bool accepted = shown.exec() == QDialog::Accepted;
    m_untouched = false;
    // A name typed and taken with Enter can leave its completion list open after the dialog has
    // closed, where it would take the next click and keys meant for the main window.
    if (m_completions)
        m_completions->hide();
    const QStringList chosen = shown.selectedFiles();
    m_fileName = accepted && !chosen.isEmpty() ? chosen.constFirst() : QString();
    if (!m_fileName.isEmpty())
        m_lastChosen = m_fileName;
    return accepted || !m_cancelError;
}

QString QtFileOpenDialog::fileName() const
{
    return m_fileName;
}

void QtFileOpenDialog::setFileName(const QString &path)
{
    m_lastChosen = path;
}

void QtFileOpenDialog::selectWholeName()
{
    if (!m_nameBox || !m_untouched)
        return;
    m_nameBox->setFocus(Qt::OtherFocusReason);
    m_nameBox->selectAll();
}

// The file the name box names, when it is one: an absolute path, or a name in the shown folder.
QString QtFileOpenDialog::typedFile() const
{
    const QString typed = m_nameBox->text();
    if (typed.isEmpty())
        return QString();
    const QFileInfo info(QDir(m_dialog->directory()).filePath(typed));
    return info.isFile() ? info.absoluteFilePath() : QString();
}

bool QtFileOpenDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_nameBox)
        return false;
    if (watched == m_dialog.get()) {
        // The window manager activates the dialog some time after it is shown, and the dialog fills
        // in the remembered name again once it has read the folder: select it after both.
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
            QTimer::singleShot(0, this, [this] { selectWholeName(); });
        return false;
    }
    if (event->type() == QEvent::FocusIn && watched == m_nameBox && m_untouched) {
        QTimer::singleShot(0, this, [this] { selectWholeName(); });
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == m_nameBox) {
        m_untouched = false; // a click places the cursor to edit the name
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;

    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter on a name that exists takes exactly that file; Qt's completion list would put its
        // own entry, a name relative to another folder, in its place.
        const QString file = typedFile();
        if (!file.isEmpty()) {
            if (m_completions)
                m_completions->hide();
            m_dialog->selectFile(file);
            static_cast<QDialog &>(*m_dialog).accept();
            return true;
        }
        return false;
    }
    if (watched == m_nameBox && m_untouched) {
        m_untouched = false;
        // The first character typed replaces the remembered name, whatever the dialog did to the
        // selection meanwhile; a key that moves the cursor edits it instead.
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            m_nameBox->selectAll();
    }
    return false;
}
