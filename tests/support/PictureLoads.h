#pragma once
#include <QCoreApplication>
#include <QThreadPool>

// Lets every picture still loading on a worker thread reach its slot: the decodings end, then
// what they delivered is taken in on this thread.
inline void finishPictureLoads()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
}
