#pragma once
#include "services/PictureLoader.h"

#include <QString>

#include <chrono>

// Loads pictures through the decoder process, sleevit-decode: the program reads the file once and
// hands the helper its bytes in a sealed memory file; the helper confines itself before it reads
// them and hands the picture back in shared memory (pictures/DecoderAnswer), or the reason it
// failed. One helper a decode, started on the calling thread, which waits for it: a helper that
// dies, or that has not answered within the time limit, is ended and the load fails with what
// happened. No helper outlives its decode, and nothing is ever decoded in the program itself.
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

private:
    // The file's bytes in fileBytes, or why it cannot be read in error.
    static LoadedPicture readFile(const QString &path);
    // Decoded by a helper, whole with an invalid bound.
    LoadedPicture decodeApart(const QByteArray &fileBytes, const QSize &bound) const;

    QString m_decoder;
    std::chrono::milliseconds m_timeLimit;
};
