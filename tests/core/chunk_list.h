#pragma once

#include "files/file_source.h"

#include <QByteArray>
#include <QList>

namespace wendrift::test {

// A stream that yields the given chunks, whatever size was announced.
class ChunkList : public ChunkStream {
public:
    explicit ChunkList(QList<QByteArray> chunks) : m_chunks(std::move(chunks)) {}
    std::optional<QByteArray> next() override {
        if (m_chunks.isEmpty())
            return std::nullopt;
        return m_chunks.takeFirst();
    }

private:
    QList<QByteArray> m_chunks;
};

} // namespace wendrift::test
