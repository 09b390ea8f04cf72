#include "app/PictureSelection.h"

#include "services/FileOpenDialog.h"
#include "services/MessageBox.h"
#include "services/PictureLoader.h"
#include "widgets/BusyCursor.h"
#include "widgets/PictureBox.h"

#include <QDir>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

struct PictureSelection::Loading
{
    QString path;
    // Not chosen in the dialog: the dialog offers it next once it has loaded.
    bool dropped = false;
    quint64 number = 0;
    // Its first result is the quick look, its second the whole picture.
    QFuture<LoadedPicture> decoding;
    bool quickLookTaken = false;
    // The whole picture is in the box, or the loading failed: it has ended.
    bool ended = false;
    // Until the quick look shows.
    std::unique_ptr<BusyCursor> busy = std::make_unique<BusyCursor>();
};

QString pictureFilter(const QStringList &suffixes)
{
    QStringList patterns;
    for (const QString &suffix : suffixes)
        patterns << QStringLiteral("*.") + suffix;
    return QStringLiteral("Images (*.JPG;*.GIF;*.BMP)|*.JPG;*.GIF;*.BMP|All files(*.*)|*.*") +
           QStringLiteral("|All pictures|") + patterns.join(QLatin1Char(';'));
}

PictureSelection::PictureSelection(FileOpenDialog &dialog, PictureLoader &loader,
                                   MessageBox &messages)
    : m_dialog(dialog)
    , m_loader(loader)
    , m_messages(messages)
{}

PictureSelection::~PictureSelection()
{
    for (QFuture<LoadedPicture> &decoding : m_running) {
        decoding.cancel();
        decoding.waitForFinished();
    }
}

void PictureSelection::choosePicture(PictureBox *box, const QString &title)
{
    m_dialog.setTitle(title);
    m_dialog.setCancelError(false);
    m_dialog.setFilter(pictureFilter(m_loader.suffixes()));
    m_dialog.showOpen();
    const QString path = m_dialog.fileName();
    if (path.isEmpty())
        return;
    startLoading(box, path, false);
}

void PictureSelection::dropPicture(PictureBox *box, const QString &path)
{
    startLoading(box, path, true);
}

void PictureSelection::startLoading(PictureBox *box, const QString &path, bool dropped)
{
    auto loading = std::make_unique<Loading>();
    loading->path = path;
    loading->dropped = dropped;
    loading->number = ++m_lastNumber;
    if (!dropped)
        m_offeredNumber = loading->number;
    PictureLoader &loader = m_loader;
    const quint64 number = loading->number;
    loading->decoding = QtConcurrent::run([this, &loader, path, box,
                                           number](QPromise<LoadedPicture> &promise) {
        const auto delivered = [this, box, number] {
            QMetaObject::invokeMethod(
                this, [this, box, number] { takeDelivered(box, number); }, Qt::QueuedConnection);
        };
        LoadedPicture quickLook = loader.loadForScreen(path, PictureBox::previewBound);
        const bool failed = quickLook.picture.isNull();
        promise.addResult(std::move(quickLook));
        delivered();
        if (failed || promise.isCanceled())
            return;
        promise.addResult(loader.load(path));
        delivered();
    });

    // A new choice supersedes the one still loading: its whole picture is not even decoded when
    // its quick look is still on the way.
    const auto superseded = m_loading.find(box);
    if (superseded != m_loading.end())
        superseded->second->decoding.cancel();
    m_running.removeIf(
        [](const QFuture<LoadedPicture> &decoding) { return decoding.isFinished(); });
    m_running.append(loading->decoding);
    m_loading[box] = std::move(loading);
}

void PictureSelection::takeDelivered(PictureBox *box, quint64 number)
{
    // A superseded decoding holds its pictures until it is forgotten.
    m_running.removeIf(
        [](const QFuture<LoadedPicture> &decoding) { return decoding.isFinished(); });
    const auto found = m_loading.find(box);
    // Superseded, or already taken by finishLoading().
    if (found == m_loading.end() || found->second->number != number)
        return;
    Loading &loading = *found->second;
    const QString failure = take(box, loading);
    // What take() saw decides, not a second look at the decoding, which may have delivered the
    // whole picture in between.
    if (!loading.ended)
        return;
    const QString path = loading.path;
    m_loading.erase(found);
    if (!failure.isEmpty())
        reportFailure(path, failure);
}

bool PictureSelection::finishLoading(PictureBox *box)
{
    const auto found = m_loading.find(box);
    if (found == m_loading.end())
        return true;
    const std::unique_ptr<Loading> loading = std::move(found->second);
    m_loading.erase(found);
    {
        const BusyCursor busy;
        loading->decoding.waitForFinished();
    }
    const QString failure = take(box, *loading);
    if (failure.isEmpty())
        return true;
    reportFailure(loading->path, failure);
    return false;
}

QString PictureSelection::take(PictureBox *box, Loading &loading)
{
    const int delivered = loading.decoding.resultCount();
    if (!loading.quickLookTaken && delivered >= 1) {
        loading.quickLookTaken = true;
        loading.busy.reset();
        const LoadedPicture quickLook = loading.decoding.resultAt(0);
        if (quickLook.picture.isNull()) {
            loading.ended = true;
            return quickLook.error;
        }
        box->showQuickLook(quickLook.picture, loading.path);
    }
    if (delivered < 2)
        return QString();
    loading.ended = true;
    const LoadedPicture whole = loading.decoding.resultAt(1);
    if (whole.picture.isNull()) {
        // Back to the picture the box holds, which it prints.
        box->dropQuickLook();
        return whole.error;
    }
    box->setPicture(whole.picture, loading.path, whole.fileBytes);
    // Only the file opened last is offered, whichever of the two slots loads first.
    if (loading.dropped && loading.number > m_offeredNumber) {
        m_offeredNumber = loading.number;
        m_dialog.setFileName(loading.path);
    }
    return QString();
}

void PictureSelection::reportFailure(const QString &path, const QString &reason)
{
    m_messages.show(QStringLiteral("The picture \"%1\" could not be loaded.\n\n%2")
                        .arg(QDir::toNativeSeparators(path), reason),
                    QString(), MessageBox::Icon::Warning);
}
