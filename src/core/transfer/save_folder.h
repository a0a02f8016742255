#pragma once

#include "support/file_descriptor.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace wendrift {

// Whether received files can be written into the folder: it is a folder this process may
// write into, or it is missing and the nearest existing entry above it is such a folder, so
// that it can be made. Nothing is created.
bool canSaveInto(const QString &folder);

// The announced name reduced to one path component: the part after its last "/".
QString bareFileName(const QString &announcedName);

// Whether a file can have this name: not when its bare name is empty, "." or "..".
bool isUsableFileName(const QString &announcedName);

// Throws the failure of a call on the save folder or a file in it, `what` followed by errno's
// text: a SaveFolderError where the user can act on the cause (no space, the folder gone),
// else a TransferError.
[[noreturn]] void throwSaveFailure(const QString &what);

// The n-th name tried for a file: the name itself for 0, else "(n)" before the extension
// ("report(1).pdf", "archive.tar(1).gz", "README(1)", ".profile(1)"), cut on a character
// boundary so that it fits the file system's 255-byte limit, keeping the extension.
QString numberedName(const QString &name, int n);

// A file being received. It is written through its descriptor and has no name anyone could
// take for a finished file: it is unnamed where the file system can make such files, or has a
// hidden partial name in the save folder where it cannot. Dropping it unkept discards it.
class PartialFile {
public:
    PartialFile(PartialFile &&other) noexcept;
    PartialFile &operator=(PartialFile &&) = delete;
    ~PartialFile();

    int fd() const { return m_fd.get(); }

private:
    friend class SaveFolder;
    PartialFile(FileDescriptor fd, int folder, QByteArray hiddenName)
        : m_fd(std::move(fd)), m_folder(folder), m_hiddenName(std::move(hiddenName)) {}

    FileDescriptor m_fd;
    int m_folder;
    QByteArray m_hiddenName; // empty for an unnamed file, and once the file is kept
};

// The folder one request saves into, held open from the request's acceptance to its end, so
// that every file is made, named and discarded in that folder whatever happens to its path
// meanwhile: a link or a rename can lead the path elsewhere, never our files or deletions.
// Each file gets its name once it is whole: the announced name with control characters made
// "_", or the next numbered one while any entry — file, folder, link — has it; nothing is
// ever replaced. The folder remembers, per name, the number after the last one it gave, so
// that a name announced many times costs one attempt per file, not one per earlier file.
class SaveFolder {
public:
    // Opens the folder its path leads to now (a save folder reached through a link is a common
    // set-up); throws TransferError when it cannot.
    explicit SaveFolder(QString path);

    const QString &path() const { return m_path; }

    // A new empty file; throws TransferError (a full disk, no rights, a removed folder).
    PartialFile newFile();

    // Gives the whole file its name and answers its path. Throws TransferError when the name
    // cannot be used or given; the file is then still the caller's to discard.
    QString keep(PartialFile &file, const QString &announcedName);

    // Removes the hidden partial files that an earlier run left behind and no receive is
    // writing any more.
    void removeLeftovers();

private:
    bool placeUnnamed(PartialFile &file, const QByteArray &name);
    bool placeHidden(PartialFile &file, const QByteArray &name);

    QString m_path;
    FileDescriptor m_folder;
    bool m_unnamedFiles = true; // until the file system refuses them
    QHash<QString, int> m_nextNumber;
};

} // namespace wendrift
