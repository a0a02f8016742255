#include "support/file_descriptor.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace wendrift {

FileDescriptor::~FileDescriptor() {
    close();
}

int FileDescriptor::close() {
    const int fd = std::exchange(m_fd, -1);
    return fd < 0 ? 0 : ::close(fd);
}

FileDescriptor FileDescriptor::openToRead(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path.toStdString() + ": " + std::strerror(errno));
    return FileDescriptor(fd);
}

FileDescriptor FileDescriptor::duplicate(int fd) {
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        throw std::runtime_error(std::string("cannot duplicate a descriptor: ") +
                                 std::strerror(errno));
    return FileDescriptor(copy);
}

bool FileDescriptor::hasDataAt(qint64 offset) const {
    char byte;
    ssize_t read;
    do {
        read = ::pread(m_fd, &byte, 1, off_t(offset));
    } while (read < 0 && errno == EINTR);
    return read > 0;
}

} // namespace wendrift
