#include "app/PictureSelection.h"

#include "services/FileOpenDialog.h"
#include "services/MessageBox.h"
#include "services/PictureLoader.h"
#include "widgets/BusyCursor.h"
#include "widgets/PictureBox.h"

#include <QDir>
#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

using Decoding = QFutureWatcher<LoadedPicture>;

struct PictureSelection::Loading
{
    explicit Loading(Decoding *watcher)
        : decoding(watcher)
    {}
    Loading(const Loading &) = delete;
    Loading &operator=(const Loading &) = delete;
    // A decoding still running is cancelled; its watcher, a child of the selection, goes once the
    // decoding has ended, so that the selection can await every decoding it started.
    ~Loading()
    {
        decoding->disconnect();
        decoding->cancel();
        if (decoding->isFinished())
            decoding->deleteLater();
        else
            QObject::connect(decoding, &Decoding::finished, decoding, &QObject::deleteLater);
    }

    QString path;
    // Dropped, and no file has been opened since: the dialog offers it next once it has loaded.
    bool offered = false;
    // Its first result is the quick look, its second the whole picture.
    Decoding *decoding;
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
    const QList<QFutureWatcherBase *> decodings = findChildren<QFutureWatcherBase *>();
    for (QFutureWatcherBase *decoding : decodings)
        decoding->cancel();
    for (QFutureWatcherBase *decoding : decodings)
        decoding->waitForFinished();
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
    // Only the file opened last is offered, whichever of the two slots loads first.
    for (const auto &[otherBox, other] : m_loading)
        other->offered = false;
    // A new choice supersedes the one still loading (whose destruction cancels it: its whole
    // picture is not even decoded when its quick look is still on the way).
    auto loading = std::make_unique<Loading>(new Decoding(this));
    loading->path = path;
    loading->offered = dropped;
    connect(loading->decoding, &Decoding::resultReadyAt, this, [this, box] { takeDelivered(box); });
    loading->decoding->setFuture(
        QtConcurrent::run([&loader = m_loader, path](QPromise<LoadedPicture> &promise) {
            LoadedPicture quickLook = loader.loadForScreen(path, PictureBox::previewBound);
            const bool failed = quickLook.picture.isNull();
            const QByteArray fileBytes = quickLook.fileBytes;
            promise.addResult(std::move(quickLook));
            if (failed || promise.isCanceled())
                return;
            promise.addResult(loader.loadWhole(fileBytes));
        }));
    m_loading[box] = std::move(loading);
}

void PictureSelection::takeDelivered(PictureBox *box)
{
    const auto found = m_loading.find(box);
    // Already taken by finishLoading().
    if (found == m_loading.end())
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
        loading->decoding->waitForFinished();
    }
    const QString failure = take(box, *loading);
    if (failure.isEmpty())
        return true;
    reportFailure(loading->path, failure);
    return false;
}

QString PictureSelection::take(PictureBox *box, Loading &loading)
{
    const QFuture<LoadedPicture> decoding = loading.decoding->future();
    const int delivered = decoding.resultCount();
    if (!loading.quickLookTaken && delivered >= 1) {
        loading.quickLookTaken = true;
        loading.busy.reset();
        const LoadedPicture quickLook = decoding.resultAt(0);
        if (quickLook.picture.isNull()) {
            loading.ended = true;
            return quickLook.error;
        }
        box->showQuickLook(quickLook.picture, loading.path);
    }
    if (delivered < 2)
        return QString();
    loading.ended = true;
    const LoadedPicture whole = decoding.resultAt(1);
    if (whole.picture.isNull()) {
        // Back to the picture the box holds, which it prints.
        box->dropQuickLook();
        return whole.error;
    }
    box->setPicture(whole.picture, loading.path, whole.fileBytes);
    if (loading.offered)
        m_dialog.setFileName(loading.path);
    return QString();
}

void PictureSelection::reportFailure(const QString &path, const QString &reason)
{
    m_messages.show(QStringLiteral("The picture \"%1\" could not be loaded.\n\n%2")
                        .arg(QDir::toNativeSeparators(path), reason),
                    QString(), MessageBox::Icon::Warning);
}
