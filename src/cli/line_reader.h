#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace wendrift::cli {

// Reads lines from a file descriptor (standard input) as they arrive, without blocking the
// event loop: each wake-up reads only what is there.
class LineReader : public QObject {
    Q_OBJECT
public:
    explicit LineReader(int fd, QObject *parent = nullptr);

    bool isClosed() const { return m_closed; }

signals:
    void line(const QString &text);
    // The end of the input, or an error reading it; no more lines follow.
    void closed();

private:
    void readAvailable();
    void close();

    int m_fd;
    QSocketNotifier *m_notifier;
    QByteArray m_buffer;
    bool m_closed = false;
};

} // namespace wendrift::cli
