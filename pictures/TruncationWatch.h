#pragma once
#include <QIODevice>
#include <QString>

#include <optional>

// A picture file as a decoder reads it, noting whether the decoder wanted bytes the file does not
// have. Qt's decoders fill in what is missing from a file that ends too early and report success,
// so this is the one way to tell a cut-off picture from a whole one.
class TruncationWatch final : public QIODevice
{
public:
    enum class Reads {
        Buffered, // fills a buffer, so a short read is normal; asking again at the end is not
        Exact,    // asks for exactly what the picture needs, so any short read means it is cut off
    };

    explicit TruncationWatch(QIODevice &file);

    // What the user is told about a picture file that ends before the picture does.
    static QString cutOffMessage();

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file.size(); }
    bool seek(qint64 pos) override;

    // Reads before this, such as the format probe, are not watched.
    void startWatching(Reads reads);
    // True once the decoder asked for bytes beyond the end of the file.
    bool ranOut() const { return m_ranOut; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &m_file;
    std::optional<Reads> m_reads;
    bool m_ranOut = false;
};
