#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace wendrift {

// Whether received files can be written into the folder: it is a folder this process may
// write into, or it is missing and the nearest existing entry above it is such a folder, so
// that it can be made. Nothing is created.
bool canSaveInto(const QString &folder);

// The announced name reduced to one path component: the part after its last "/".
QString bareFileName(const QString &announcedName);

// Whether a file can have this name: not when its bare name is empty, "." or "..".
bool isUsableFileName(const QString &announcedName);

// The n-th name tried for a file: the name itself for 0, else "(n)" before the extension
// ("report(1).pdf", "archive.tar(1).gz", "README(1)", ".profile(1)"), cut on a character
// boundary so that it fits the file system's 255-byte limit, keeping the extension.
QString numberedName(const QString &name, int n);

// The folder one request saves into. Each announced name gets a new empty file directly
// inside it: control characters in the name become "_", any existing entry — file, folder or
// link — counts as taken and the next numbered name is tried; links are never followed. The
// folder remembers, per name, the number after the last one it gave, so that a name announced
// many times costs one attempt per file, not one per earlier file.
class SaveFolder {
public:
    explicit SaveFolder(QString path) : m_path(std::move(path)) {}

    // The path of the new file. Throws TransferError when no file can be created (an unusable
    // name, a full disk, no rights).
    QString resolveConflict(const QString &announcedName);

private:
    QString m_path;
    QHash<QString, int> m_nextNumber;
};

// Which file a path leads to. A save folder removed, made again or replaced by a link while
// files are received makes the same path lead to another file, or to none.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity &) const = default;
};

// The file the path leads to now, without following a link in its last part; nothing when
// it leads nowhere.
std::optional<FileIdentity> identityAt(const QString &path);

// Opens a file made by resolveConflict for writing without following links; answers the
// descriptor, or throws TransferError when the path no longer leads to that file.
int openForWriting(const QString &path, FileIdentity made);

// Removes the file at the path only while it is still the one we made; answers whether it did.
bool removeIfSame(const QString &path, FileIdentity made);

} // namespace wendrift
