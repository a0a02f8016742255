/*
 * Gathers bytes in a buffer whenever the descriptor is readable and emits each finished line,
 * trimmed. At the end of the input, what is left goes out as a last line before closed.
 */
#include "line_reader.h"

#include <QSocketNotifier>

#include <cerrno>

#include <unistd.h>

namespace wendrift::cli {

namespace {

// A line longer than this is nobody's answer; it is cut so the buffer stays small.
constexpr qsizetype maxLineBytes = 4096;

} // namespace

LineReader::LineReader(int fd, QObject *parent)
    : QObject(parent), m_fd(fd), m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this)) {
    connect(m_notifier, &QSocketNotifier::activated, this, &LineReader::readAvailable);
}

void LineReader::readAvailable() {
    char chunk[4096];
    const ssize_t count = ::read(m_fd, chunk, sizeof chunk);
    // Nothing was read, but the input has not ended; the notifier fires again.
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (count <= 0) {
        close();
        return;
    }
    m_buffer.append(chunk, count);
    qsizetype end;
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        // Decoding waits for the whole line, so a UTF-8 character split between two reads stays
        // intact.
        const QByteArray text = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        emit line(QString::fromUtf8(text).trimmed());
    }
    if (m_buffer.size() > maxLineBytes)
        m_buffer.truncate(maxLineBytes);
}

void LineReader::close() {
    // A descriptor at its end stays readable, so the notifier would keep firing.
    m_notifier->setEnabled(false);
    m_closed = true;
    if (!m_buffer.isEmpty())
        emit line(QString::fromUtf8(std::exchange(m_buffer, {})).trimmed());
    emit closed();
}

} // namespace wendrift::cli
