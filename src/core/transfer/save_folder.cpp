#include "transfer/save_folder.h"

#include "support/errors.h"
#include "support/format.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wendrift {

namespace {

constexpr qsizetype maxNameBytes = 255;
constexpr qsizetype maxExtensionBytes = 32;
constexpr int maxNumberedAttempts = 10000;

// Where unnamed files are unknown, a file being received has a hidden name of this form.
const QByteArray hiddenPrefix = QByteArrayLiteral(".wendrift-");
const QByteArray hiddenSuffix = QByteArrayLiteral(".part");
// Seconds since its last change after which a hidden partial file no receive holds is a
// leftover of an earlier run.
constexpr time_t leftoverAge = 60;

// Drops whole characters from the end until the UTF-8 form fits.
QString cutToBytes(QString text, qsizetype maxBytes) {
    while (!text.isEmpty() && text.toUtf8().size() > maxBytes) {
        text.chop(1);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

std::string systemError(const QString &path) {
    return QFile::encodeName(path).toStdString() + ": " + std::strerror(errno);
}

} // namespace

void throwSaveFailure(const QString &what) {
    const int error = errno;
    const std::string text = what.toStdString() + ": " + std::strerror(error);
    if (error == ENOSPC || error == EDQUOT)
        throw SaveFolderError(SaveFolderError::Cause::noSpace, text);
    // The folder we hold was removed: nothing can be made or named in it any more.
    if (error == ENOENT)
        throw SaveFolderError(SaveFolderError::Cause::folderGone, text);
    throw TransferError(text);
}

bool canSaveInto(const QString &folder) {
    if (folder.isEmpty())
        return false;
    QString current = QFileInfo(folder).absoluteFilePath();
    for (;;) {
        const QFileInfo entry(current);
        if (entry.exists())
            return entry.isDir() &&
                   ::access(QFile::encodeName(current).constData(), W_OK | X_OK) == 0;
        // A link to nothing stands in the way of making the folder.
        if (entry.isSymLink())
            return false;
        const QString parent = entry.absolutePath();
        if (parent == current)
            return false;
        current = parent;
    }
}

QString bareFileName(const QString &announcedName) {
    return announcedName.mid(announcedName.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isUsableFileName(const QString &announcedName) {
    const QString name = bareFileName(announcedName);
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..");
}

QString numberedName(const QString &name, int n) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString base = name;
    QString extension;
    if (dot > 0) {
        base = name.left(dot);
        extension = name.mid(dot);
    }
    if (extension.toUtf8().size() > maxExtensionBytes) {
        base = name;
        extension.clear();
    }
    const QString suffix = n == 0 ? QString() : QStringLiteral("(%1)").arg(n);
    const qsizetype room = maxNameBytes - (suffix + extension).toUtf8().size();
    return cutToBytes(base, room) + suffix + extension;
}

PartialFile::PartialFile(PartialFile &&other) noexcept
    : m_fd(std::move(other.m_fd)), m_folder(other.m_folder),
      m_hiddenName(std::exchange(other.m_hiddenName, {})) {}

PartialFile::~PartialFile() {
    if (!m_hiddenName.isEmpty())
        ::unlinkat(m_folder, m_hiddenName.constData(), 0);
}

SaveFolder::SaveFolder(QString path)
    : m_path(std::move(path)),
      m_folder(::open(QFile::encodeName(m_path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    if (m_folder.get() < 0)
        throw TransferError("Cannot open the save folder " + systemError(m_path));
}

PartialFile SaveFolder::newFile() {
    if (m_unnamedFiles) {
        const int fd = ::openat(m_folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0)
            return PartialFile(FileDescriptor(fd), m_folder.get(), {});
        // EISDIR and EINVAL come from kernels and file systems that know no unnamed files.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            throwSaveFailure(QStringLiteral("Cannot create a file in ") + m_path);
        m_unnamedFiles = false;
    }
    for (int attempt = 0; attempt < maxNumberedAttempts; ++attempt) {
        const QByteArray name = hiddenPrefix +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
                                hiddenSuffix;
        const int fd = ::openat(m_folder.get(), name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // Held while the file is ours, so that another receiver's clean-up leaves it alone.
            ::flock(fd, LOCK_EX | LOCK_NB);
            return PartialFile(FileDescriptor(fd), m_folder.get(), name);
        }
        if (errno != EEXIST)
            throwSaveFailure(QStringLiteral("Cannot create a file in ") + m_path);
    }
    throw TransferError("No free partial name in " + QFile::encodeName(m_path).toStdString());
}

QString SaveFolder::keep(PartialFile &file, const QString &announcedName) {
    if (!isUsableFileName(announcedName))
        throw TransferError("Unusable file name \"" + announcedName.toStdString() + "\"");
    const bool hidden = !file.m_hiddenName.isEmpty();
    // Errors of the last writes show at the close; a hidden file is closed before it is named.
    if (hidden && file.m_fd.close() != 0)
        throwSaveFailure(QStringLiteral("Cannot write ") + m_path + QLatin1Char('/') +
                         announcedName);
    const QString name = replaceControlCharacters(bareFileName(announcedName));
    const int first = m_nextNumber.value(name);
    for (int n = first; n < first + maxNumberedAttempts; ++n) {
        const QString candidate = numberedName(name, n);
        const QByteArray encoded = QFile::encodeName(candidate);
        if (hidden ? placeHidden(file, encoded) : placeUnnamed(file, encoded)) {
            file.m_fd.close();
            // Only names already taken are remembered: most names come once.
            if (n > 0)
                m_nextNumber.insert(name, n + 1);
            return m_path + QLatin1Char('/') + candidate;
        }
    }
    throw TransferError("No free name for \"" + name.toStdString() + "\"");
}

// Links the unnamed file under the name; answers false when the name is taken.
bool SaveFolder::placeUnnamed(PartialFile &file, const QByteArray &name) {
    const std::string self = "/proc/self/fd/" + std::to_string(file.fd());
    int linked =
        ::linkat(AT_FDCWD, self.c_str(), m_folder.get(), name.constData(), AT_SYMLINK_FOLLOW);
    // Without /proc, linking the descriptor itself takes a privilege most users lack.
    if (linked != 0 && errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
        linked = ::linkat(file.fd(), "", m_folder.get(), name.constData(), AT_EMPTY_PATH);
    if (linked == 0)
        return true;
    if (errno == EEXIST)
        return false;
    throwSaveFailure(QStringLiteral("Cannot save ") + m_path + QLatin1Char('/') +
                     QFile::decodeName(name));
}

// Renames the hidden file to the name, never over an entry; answers false when it is taken.
bool SaveFolder::placeHidden(PartialFile &file, const QByteArray &name) {
    const int folder = m_folder.get();
    const auto fail = [&] {
        throwSaveFailure(QStringLiteral("Cannot save ") + m_path + QLatin1Char('/') +
                         QFile::decodeName(name));
    };
    if (::renameat2(folder, file.m_hiddenName.constData(), folder, name.constData(),
                    RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            return false;
        if (errno != EINVAL)
            fail();
        // A file system that cannot rename without replacing: a second link never replaces.
        if (::linkat(folder, file.m_hiddenName.constData(), folder, name.constData(), 0) != 0) {
            if (errno == EEXIST)
                return false;
            fail();
        }
        ::unlinkat(folder, file.m_hiddenName.constData(), 0);
    }
    file.m_hiddenName.clear();
    return true;
}

void SaveFolder::removeLeftovers() {
    const int listing = ::openat(m_folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *entries = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent *entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(hiddenPrefix) || !name.endsWith(hiddenSuffix))
            continue;
        const FileDescriptor file(::openat(m_folder.get(), name.constData(),
                                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
            continue;
        // A file a receive has just made may not hold its lock yet; a writing receive holds it.
        if (now - opened.st_mtime < leftoverAge || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat named {};
        if (::fstatat(m_folder.get(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlinkat(m_folder.get(), name.constData(), 0);
    }
    ::closedir(entries);
}

} // namespace wendrift
