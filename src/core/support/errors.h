#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace wendrift {

// A failure of the transfer protocol. Its kind chooses what the user is told; what() says
// more, for the log.
class TransferError : public std::runtime_error {
public:
    enum class Kind {
        failed,      // anything else
        declined,    // the receiver said no
        busy,        // the receiver turned the connection away before asking anyone
        unavailable, // nothing listens there, or the connection broke
        timedOut,    // the receiver stopped answering or taking data
    };

    explicit TransferError(const std::string &what, Kind kind = Kind::failed)
        : std::runtime_error(what), kind(kind) {}

    Kind kind;
};

// A received file could not be written or saved for a cause the receiving user can act on.
class SaveFolderError : public TransferError {
public:
    enum class Cause { noSpace, folderGone };
    SaveFolderError(Cause cause, const std::string &what) : TransferError(what), cause(cause) {}
    const Cause cause;
};

// A header that can never become valid (bad UTF-8, a NUL in a name, a negative size) or
// that exceeds the limits we are willing to buffer.
class MalformedHeaderError : public TransferError {
public:
    using TransferError::TransferError;
};

// Raised inside a running transfer when its token is found set.
class CancelledException : public std::runtime_error {
public:
    CancelledException() : std::runtime_error("Transfer cancelled by user.") {}
};

// Raised when the store cannot keep a value (the disk is full, the folder is gone).
class PreferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Discovery, the listening socket or both could not start; what() tells every failure.
class StartError : public std::runtime_error {
public:
    StartError(std::optional<QString> discovery, std::optional<QString> listening)
        : std::runtime_error(describe(discovery, listening).toStdString()),
          discoveryFailure(std::move(discovery)), listeningFailure(std::move(listening)) {}

    const std::optional<QString> discoveryFailure;
    const std::optional<QString> listeningFailure;

private:
    static QString describe(const std::optional<QString> &discovery,
                            const std::optional<QString> &listening) {
        QStringList failures;
        if (discovery)
            failures << QStringLiteral("discovery: ") + *discovery;
        if (listening)
            failures << QStringLiteral("transfers: ") + *listening;
        return failures.join(QStringLiteral("; "));
    }
};

} // namespace wendrift
