/*
 * Owns one POSIX descriptor: opening throws on failure, and the destructor closes it.
 */
#include "utils/file_descriptor.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace wendrift {

FileDescriptor FileDescriptor::openToRead(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path.toStdString() + ": " + std::strerror(errno));
    return FileDescriptor(fd);
}

FileDescriptor::~FileDescriptor() {
    // A moved-from object holds -1 and has nothing to close.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileDescriptor::hasDataAt(qint64 offset) const {
    char byte;
    ssize_t read;
    do {
        // pread leaves the descriptor's own file position alone, so probing does not disturb other
        // reads. It returns 0 at or past the end.
        read = ::pread(m_fd, &byte, 1, offset);
    } while (read < 0 && errno == EINTR);
    if (read < 0)
        throw std::runtime_error(std::string("cannot read: ") + std::strerror(errno));
    return read > 0;
}

} // namespace wendrift
