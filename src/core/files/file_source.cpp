/*
 * Turns a chosen file into a sequence of byte chunks and filters out files that are already
 * present. A source reads either through its own stream factory or from its path, and nothing is
 * opened until the first chunk is asked for.
 */
#include "files/file_source.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <stdexcept>

namespace wendrift {

namespace {

class FileChunkStream : public ChunkStream {
public:
    FileChunkStream(const QString &path, qint64 chunkBytes)
        : m_file(path), m_chunkBytes(chunkBytes) {}

    std::optional<QByteArray> next() override {
        // Opening lazily means a file that has gone since it was chosen fails here, at the first
        // read.
        if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw std::runtime_error("cannot open " + m_file.fileName().toStdString() + ": " +
                                     m_file.errorString().toStdString());
        QByteArray chunk(m_chunkBytes, Qt::Uninitialized);
        const qint64 count = m_file.read(chunk.data(), m_chunkBytes);
        if (count < 0)
            throw std::runtime_error("cannot read " + m_file.fileName().toStdString() + ": " +
                                     m_file.errorString().toStdString());
        if (count == 0)
            return std::nullopt;
        // A read may return less than asked for, and the buffer is uninitialized beyond `count`.
        chunk.truncate(count);
        return chunk;
    }

private:
    QFile m_file;
    qint64 m_chunkBytes;
};

} // namespace

FileSource FileSource::fromPath(const QString &path) {
    const QFileInfo info(path);
    return FileSource{info.fileName(), info.size(), path, {}};
}

// A factory wins over the path and decides its own chunk size, as chunkBytes is not passed to it.
std::unique_ptr<ChunkStream> FileSource::openRead(qint64 chunkBytes) const {
    if (streamFactory)
        return streamFactory();
    if (path)
        return std::make_unique<FileChunkStream>(*path, chunkBytes);
    throw std::runtime_error("FileSource has neither streamFactory nor path");
}

QList<FileSource> newFiles(const QList<FileSource> &present, const QList<FileSource> &added) {
    QSet<QString> paths;
    for (const FileSource &file : present) {
        if (file.path)
            paths.insert(*file.path);
    }
    QList<FileSource> fresh;
    for (const FileSource &file : added) {
        // Paths are compared as plain text and only with the present files, so two added entries
        // with the same path both stay.
        if (!file.path || !paths.contains(*file.path))
            fresh.append(file);
    }
    return fresh;
}

} // namespace wendrift
