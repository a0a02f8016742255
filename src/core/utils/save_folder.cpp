/*
 * Picks, creates and later re-identifies the files a receive writes. An announced name is reduced
 * to one path component, cleaned, numbered until a free name is found, and created empty. The
 * device and inode pair then ties later opening and removal to that same file, even if the path
 * has since come to lead elsewhere.
 */
#include "utils/save_folder.h"

#include "errors.h"
#include "utils/format.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wendrift {

namespace {

constexpr qsizetype maxNameBytes = 255;
constexpr qsizetype maxExtensionBytes = 32;
constexpr int maxNumberedAttempts = 10000;

// Drops whole characters from the end until the UTF-8 form fits.
QString cutToBytes(QString text, qsizetype maxBytes) {
    // Measured again after each cut, since one character can take several UTF-8 bytes. A surrogate
    // pair goes as a whole.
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

bool canSaveInto(const QString &folder) {
    if (folder.isEmpty())
        return false;
    // Made absolute so the walk upwards ends at the root, whose parent is itself.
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
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole name.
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
    // A dot at position 0 starts a hidden name, not an extension, so ".profile" stays whole.
    if (dot > 0) {
        base = name.left(dot);
        extension = name.mid(dot);
    }
    // An overlong "extension" is treated as part of the base, which may be cut; otherwise it could
    // use up the room.
    if (extension.toUtf8().size() > maxExtensionBytes) {
        base = name;
        extension.clear();
    }
    const QString suffix = n == 0 ? QString() : QStringLiteral("(%1)").arg(n);
    // For 300 letters plus ".pdf" and n = 1, "(1).pdf" takes 7 bytes, leaving 248 for the base.
    const qsizetype room = maxNameBytes - (suffix + extension).toUtf8().size();
    return cutToBytes(base, room) + suffix + extension;
}

QString SaveFolder::resolveConflict(const QString &announcedName) {
    if (!isUsableFileName(announcedName))
        throw TransferError("Unusable file name \"" + announcedName.toStdString() + "\"");
    const QString name = replaceControlCharacters(bareFileName(announcedName));
    // If "a.txt" comes three times, the first takes number 0 and stores nothing, the second finds
    // 0 taken, uses 1 and stores 2, and the third starts at 2.
    const int first = m_nextNumber.value(name);
    for (int n = first; n < first + maxNumberedAttempts; ++n) {
        const QString path = m_path + QLatin1Char('/') + numberedName(name, n);
        // O_EXCL makes the check and the creation one step, so an existing entry is never opened
        // or overwritten.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            // Only names already taken are remembered: most names come once.
            if (n > 0)
                m_nextNumber.insert(name, n + 1);
            return path;
        }
        // Only a taken name is worth another number; other errors end the search.
        if (errno != EEXIST)
            throw TransferError("Cannot create " + systemError(path));
    }
    throw TransferError("No free name for \"" + name.toStdString() + "\"");
}

std::optional<FileIdentity> identityAt(const QString &path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

// The caller owns the returned descriptor and must close it.
int openForWriting(const QString &path, FileIdentity made) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw TransferError("Cannot open " + systemError(path));
    struct stat info {};
    // Asks the open descriptor rather than the path, so the file compared is the one that will be
    // written.
    if (::fstat(fd, &info) != 0 || FileIdentity{info.st_dev, info.st_ino} != made) {
        ::close(fd);
        throw TransferError("The save folder changed: " + QFile::encodeName(path).toStdString() +
                            " is no longer the file made for this receive");
    }
    return fd;
}

bool removeIfSame(const QString &path, FileIdentity made) {
    // A missing path gives no identity, which never equals `made`, so the answer is false.
    return identityAt(path) == made && ::unlink(QFile::encodeName(path).constData()) == 0;
}

} // namespace wendrift
