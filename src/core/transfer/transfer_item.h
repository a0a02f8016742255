#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace wendrift {

enum class TransferDirection { sending, receiving };
enum class TransferStatus { pending, inProgress, completed, failed, cancelled };

QString toString(TransferDirection direction); // "sending"
QString toString(TransferStatus status);       // "inProgress"
std::optional<TransferDirection> transferDirectionFromString(const QString &text);
std::optional<TransferStatus> transferStatusFromString(const QString &text);
bool isFinished(TransferStatus status);

// One file of one transfer, shared between the coordinator (which changes it in place)
// and the screens (which re-read it after each notification).
class TransferItem {
public:
    struct Fields {
        QString id;
        QString fileName;
        qint64 fileSize = 0;
        TransferDirection direction = TransferDirection::sending;
        QString peerName;
        QString peerIp;
        TransferStatus status = TransferStatus::pending;
        std::optional<QString> savePath;
        qint64 bytesTransferred = 0;
        std::optional<QString> errorMessage;
        QDateTime startTime = QDateTime::currentDateTimeUtc();
    };
    explicit TransferItem(Fields fields);

    const QString id;
    const QString fileName;
    const qint64 fileSize;
    const TransferDirection direction;
    const QString peerName;
    const QString peerIp;
    // The times are kept in UTC: the local time costs a look at the time zone file each time it
    // is asked for, once per file in a folder of thousands. Shown, they are turned local.
    const QDateTime startTime;

    TransferStatus status;
    std::optional<QString> savePath; // once a received file has its name
    qint64 bytesTransferred;
    std::optional<QString> errorMessage; // in English, as the history stores it
    std::optional<QDateTime> endTime;

    // Speed tracker: the average over the last window of at least 500 ms. On the steady
    // clock, which costs no look at the time zone, as the wall clock's local time does.
    double lastSpeed = 0;
    std::chrono::steady_clock::time_point speedSampleTime = std::chrono::steady_clock::now();
    qint64 speedSampleBytes = 0;

    // The error message in the user's language.
    std::optional<QString> shownError() const;
    double progress() const;
    QString fileSizeLabel() const;
    QString transferredLabel() const;
    // These three may refresh the speed tracker.
    double speedBytesPerSec();
    QString speedLabel();
    QString etaLabel();
    void resetSpeedTracker();

    bool isActive() const { return !isFinished(status); }
    // Marks the file done: completed, the full size, the end time now.
    void markCompleted();

    QJsonObject toJson() const;
    // Throws std::invalid_argument on a missing or mistyped member.
    static std::shared_ptr<TransferItem> fromJson(const QJsonObject &json);
};

using TransferItemPtr = std::shared_ptr<TransferItem>;

} // namespace wendrift
