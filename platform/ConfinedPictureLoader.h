#pragma once
#include "services/PictureLoader.h"

#include <QString>

#include <chrono>
#include <mutex>
#include <set>

#include <sys/types.h>

// Loads pictures through the decoder process, sleevit-decode: the program reads the file once and
// hands the helper its bytes in a sealed memory file; the helper confines itself before it reads
// them and hands the picture back in shared memory (pictures/DecoderAnswer), or the reason it
// failed. One helper a decode, started on the calling thread, which waits for it: a helper that
// dies, or that has not answered within the time limit, is ended and the load fails with what
// happened. No helper outlives its decode, and nothing is ever decoded in the program itself.
// When the program quits, stop() ends every helper at once, so that none keeps it waiting.
class ConfinedPictureLoader final : public PictureLoader
{
public:
    // For any picture; an 81-megapixel photo takes about a second and a half.
    static constexpr std::chrono::milliseconds defaultTimeLimit{30000};

    explicit ConfinedPictureLoader(QString decoder = besideProgram(),
                                   std::chrono::milliseconds timeLimit = defaultTimeLimit);
    // sleevit-decode in the program's own folder.
    static QString besideProgram();

    LoadedPicture load(const QString &path) override;
    LoadedPicture loadForScreen(const QString &path, const QSize &bound) override;
    LoadedPicture loadWhole(const QByteArray &fileBytes) override;
    QStringList suffixes() const override;

    // Ends every helper still decoding, at once: their loads fail and return without waiting for
    // the time limit. Loads asked for later fail at once. For a program that is quitting.
    void stop();

private:
    // The file's bytes in fileBytes, or why it cannot be read in error.
    static LoadedPicture readFile(const QString &path);
    // Decoded by a helper, whole with an invalid bound.
    LoadedPicture decodeApart(const QByteArray &fileBytes, const QSize &bound);

    // Notes a helper started, or ends it at once when the loader has been stopped.
    void track(pid_t helper);
    // Ends the helper, if it still runs, and waits for it; its exit status.
    int endHelper(pid_t helper);

    QString m_decoder;
    std::chrono::milliseconds m_timeLimit;
    // The helpers started and not yet waited for: a helper's id stays its own until then, so
    // stop() signals no other process.
    std::mutex m_helpersLock;
    std::set<pid_t> m_helpers;
    bool m_stopped = false;
};
