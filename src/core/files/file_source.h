#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace wendrift {

// A lazily read sequence of byte chunks. next() answers nothing at the end and throws
// std::runtime_error when the data cannot be read.
class ChunkStream {
public:
    virtual ~ChunkStream() = default;
    virtual std::optional<QByteArray> next() = 0;
};

// A file the user chose to send.
struct FileSource {
    QString name;
    qint64 size = 0;
    std::optional<QString> path;
    std::function<std::unique_ptr<ChunkStream>()> streamFactory;

    static constexpr qint64 defaultChunkBytes = 1024 * 1024;

    // A source for the file at path: its last component as name, its size measured now.
    static FileSource fromPath(const QString &path);

    // Chunks of at most chunkBytes; the file is opened on the first read, not here.
    std::unique_ptr<ChunkStream> openRead(qint64 chunkBytes = defaultChunkBytes) const;
};

// Those of the added files whose path is not among the present ones, in order (a file
// without a path is always new).
QList<FileSource> newFiles(const QList<FileSource> &present, const QList<FileSource> &added);

} // namespace wendrift
