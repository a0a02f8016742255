#pragma once

#include <QString>

namespace wendrift {

// A file opened by the system call, closed when dropped.
class FileDescriptor {
public:
    // Throws std::runtime_error, naming the file, when it cannot be opened.
    static FileDescriptor openToRead(const QString &path);

    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

    int get() const { return m_fd; }
    // Whether the file holds a byte at `offset`: it reaches past it.
    bool hasDataAt(qint64 offset) const;

private:
    int m_fd;
};

} // namespace wendrift
