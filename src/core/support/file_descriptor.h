#pragma once

#include <QString>

#include <utility>

namespace wendrift {

// A descriptor owned by one place, closed when dropped.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept {
        if (this != &other) {
            close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    // Throws std::runtime_error, naming the file, when it cannot be opened.
    static FileDescriptor openToRead(const QString &path);
    // A second descriptor of the same open socket or file; throws std::runtime_error.
    static FileDescriptor duplicate(int fd);

    int get() const { return m_fd; }
    // Closes it now; answers close()'s result, with errno set on a failure.
    int close();
    // Whether the file holds a byte at `offset`: it reaches past it.
    bool hasDataAt(qint64 offset) const;

private:
    int m_fd;
};

} // namespace wendrift
