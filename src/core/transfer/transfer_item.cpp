/*
 * Holds the state of one file's transfer, the figures shown for it and its JSON form. The identity
 * members are fixed at construction, while status, byte count, error and end time change in place
 * as the transfer runs. Speed is sampled on demand: the labels call speedBytesPerSec, which moves
 * the shared tracker forward once its window has passed. toJson and fromJson use the same member
 * names and the same enum texts, so a change to one side needs the other.
 */
#include "transfer/transfer_item.h"

#include "support/format.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <utility>

namespace wendrift {

namespace {

// The shortest time between two speed samples; a call inside it gets the previous speed.
constexpr qint64 speedWindowMs = 500;

QString requiredText(const QJsonObject &json, const char *key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a text");
    return value.toString();
}

// Drops any fraction toward zero, so 12.9 reads as 12. The bound lies just below 2^53 (about
// 9.007e15), up to which a double holds every whole number exactly, and it also keeps the cast
// from overflowing.
qint64 requiredInteger(const QJsonObject &json, const char *key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isDouble())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a number");
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || std::abs(number) > 9.0e15)
        throw std::invalid_argument(std::string("\"") + key + "\" is out of range");
    return static_cast<qint64>(number);
}

std::optional<QString> optionalText(const QJsonObject &json, const char *key) {
    const QJsonValue value = json.value(QLatin1String(key));
    // An explicit null counts as absent; a value of another type is still an error.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a text");
    return value.toString();
}

QDateTime timeFromMs(qint64 ms, const char *key) {
    // QDateTime covers far more than any stored value; refuse what it cannot represent.
    constexpr qint64 limit = 8'000'000'000'000'000LL / 1000;
    // The limit comes to 8,000,000,000,000 ms, roughly 253 years either side of 1970.
    if (ms < -limit || ms > limit)
        throw std::invalid_argument(std::string("\"") + key + "\" is out of range");
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    if (!time.isValid())
        throw std::invalid_argument(std::string("\"") + key + "\" is out of range");
    return time;
}

} // namespace

QString toString(TransferDirection direction) {
    return direction == TransferDirection::sending ? QStringLiteral("sending")
                                                   : QStringLiteral("receiving");
}

QString toString(TransferStatus status) {
    // Without a default branch, compilers can warn when a new status has no text here. The empty
    // text below is reached only by a value outside the enum.
    switch (status) {
    case TransferStatus::pending:
        return QStringLiteral("pending");
    case TransferStatus::inProgress:
        return QStringLiteral("inProgress");
    case TransferStatus::completed:
        return QStringLiteral("completed");
    case TransferStatus::failed:
        return QStringLiteral("failed");
    case TransferStatus::cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

std::optional<TransferDirection> transferDirectionFromString(const QString &text) {
    // Compares against toString, so the texts are written down once. A new direction must join
    // this list, or its own text would not be read back.
    for (auto direction : {TransferDirection::sending, TransferDirection::receiving}) {
        if (toString(direction) == text)
            return direction;
    }
    return std::nullopt;
}

std::optional<TransferStatus> transferStatusFromString(const QString &text) {
    // The same holds here: a status missing from this list could be written but not read.
    for (auto status :
         {TransferStatus::pending, TransferStatus::inProgress, TransferStatus::completed,
          TransferStatus::failed, TransferStatus::cancelled}) {
        if (toString(status) == text)
            return status;
    }
    return std::nullopt;
}

bool isFinished(TransferStatus status) {
    return status == TransferStatus::completed || status == TransferStatus::failed ||
           status == TransferStatus::cancelled;
}

// The speed tracker and endTime are not part of Fields and start from their defaults. The
// tracker's byte base is therefore 0, even for an item built with bytes already transferred, until
// resetSpeedTracker sets it.
TransferItem::TransferItem(Fields fields)
    : id(std::move(fields.id)), fileName(std::move(fields.fileName)), fileSize(fields.fileSize),
      direction(fields.direction), peerName(std::move(fields.peerName)),
      peerIp(std::move(fields.peerIp)), startTime(fields.startTime), status(fields.status),
      savePath(std::move(fields.savePath)), bytesTransferred(fields.bytesTransferred),
      errorMessage(std::move(fields.errorMessage)) {}

std::optional<QString> TransferItem::shownError() const {
    if (!errorMessage)
        return std::nullopt;
    // The stored English message is itself the translation key; without a matching translation it
    // comes back unchanged.
    return QCoreApplication::translate("TransferError", errorMessage->toUtf8().constData());
}

double TransferItem::progress() const {
    // Avoids dividing by zero, so an empty file reports 0 even when completed. Above that the
    // result is clamped: 300 bytes of 200 still give 1.0.
    if (fileSize < 1)
        return 0.0;
    return std::clamp(double(bytesTransferred) / double(fileSize), 0.0, 1.0);
}

QString TransferItem::fileSizeLabel() const {
    return formatBytes(fileSize);
}

QString TransferItem::transferredLabel() const {
    return formatBytes(bytesTransferred);
}

// Takes a new sample only when at least 500 ms have passed since the last one, then averages over
// the real gap: 1,000,000 bytes in 800 ms give 1,250,000 bytes per second. With rare calls the
// window grows to the time between them.
double TransferItem::speedBytesPerSec() {
    if (status != TransferStatus::inProgress)
        return 0;
    const auto now = std::chrono::steady_clock::now();
    const qint64 elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - speedSampleTime).count();
    if (elapsed < speedWindowMs)
        return lastSpeed;
    const qint64 delta = bytesTransferred - speedSampleBytes;
    // A byte count that stood still or went back gives 0 and not a negative speed.
    lastSpeed = delta > 0 ? double(delta) / (double(elapsed) / 1000.0) : 0.0;
    speedSampleTime = now;
    speedSampleBytes = bytesTransferred;
    return lastSpeed;
}

QString TransferItem::speedLabel() {
    return formatSpeed(speedBytesPerSec());
}

QString TransferItem::etaLabel() {
    const QString none = QStringLiteral("—");
    if (status != TransferStatus::inProgress)
        return none;
    // Called soon after speedLabel, this gets the same speed, as the window has not passed yet, so
    // the two labels agree.
    const double speed = speedBytesPerSec();
    if (speed <= 0)
        return none;
    const qint64 remaining = fileSize - bytesTransferred;
    // Rounds to whole seconds: 10,000,000 bytes left at 50,000 per second are 200 s, shown as 3m
    // 20s. When the count has reached or passed the size, the time left is 0.
    const auto secs =
        remaining < 1 ? 0 : static_cast<qint64>(std::round(double(remaining) / speed));
    if (secs < 0)
        return none;
    const QLocale locale;
    if (secs < 60)
        //: Time left in seconds, short: "45s".
        return QCoreApplication::translate("TransferItem", "%1s").arg(locale.toString(secs));
    // Odd seconds are dropped at this scale: 7,530 s are 2 hours and 330 s, shown as 2h 5m.
    if (secs >= 3600)
        //: Time left in hours and minutes, short: "2h 5m".
        return QCoreApplication::translate("TransferItem", "%1h %2m")
            .arg(locale.toString(secs / 3600), locale.toString((secs % 3600) / 60));
    //: Time left in minutes and seconds, short: "3m 20s".
    return QCoreApplication::translate("TransferItem", "%1m %2s")
        .arg(locale.toString(secs / 60), locale.toString(secs % 60));
}

// Starts measuring from this moment and this byte count, so that idle time and bytes from before
// do not enter the next sample. Until a window has passed, the speed reads 0.
void TransferItem::resetSpeedTracker() {
    lastSpeed = 0;
    speedSampleTime = std::chrono::steady_clock::now();
    speedSampleBytes = bytesTransferred;
}

void TransferItem::markCompleted() {
    status = TransferStatus::completed;
    endTime = QDateTime::currentDateTimeUtc();
    // Brings the progress of a non-empty file to exactly 1, whatever was last counted.
    bytesTransferred = fileSize;
}

QJsonObject TransferItem::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("fileName"), fileName);
    json.insert(QStringLiteral("fileSize"), fileSize);
    json.insert(QStringLiteral("direction"), toString(direction));
    json.insert(QStringLiteral("peerName"), peerName);
    json.insert(QStringLiteral("peerIp"), peerIp);
    // Optional members are left out when empty, which fromJson reads back as absent.
    if (savePath)
        json.insert(QStringLiteral("savePath"), *savePath);
    json.insert(QStringLiteral("status"), toString(status));
    json.insert(QStringLiteral("bytesTransferred"), bytesTransferred);
    json.insert(QStringLiteral("startTime"), startTime.toMSecsSinceEpoch());
    if (endTime)
        json.insert(QStringLiteral("endTime"), endTime->toMSecsSinceEpoch());
    if (errorMessage)
        json.insert(QStringLiteral("error"), *errorMessage);
    return json;
}

// Builds the item only after the members it is constructed from have passed their checks, so a
// throw leaves no half-filled record behind. Unknown members are ignored.
std::shared_ptr<TransferItem> TransferItem::fromJson(const QJsonObject &json) {
    Fields fields;
    fields.id = requiredText(json, "id");
    fields.fileName = requiredText(json, "fileName");
    fields.peerName = requiredText(json, "peerName");
    fields.peerIp = requiredText(json, "peerIp");
    fields.fileSize = requiredInteger(json, "fileSize");

    const auto direction = transferDirectionFromString(requiredText(json, "direction"));
    if (!direction)
        throw std::invalid_argument("\"direction\" names no direction");
    fields.direction = *direction;
    const auto status = transferStatusFromString(requiredText(json, "status"));
    if (!status)
        throw std::invalid_argument("\"status\" names no status");
    fields.status = *status;

    fields.savePath = optionalText(json, "savePath");
    fields.errorMessage = optionalText(json, "error");
    // Missing or null counts as 0, but a present value of another type still throws.
    const QJsonValue transferred = json.value(QLatin1String("bytesTransferred"));
    fields.bytesTransferred = transferred.isUndefined() || transferred.isNull()
                                  ? 0
                                  : requiredInteger(json, "bytesTransferred");
    fields.startTime = timeFromMs(requiredInteger(json, "startTime"), "startTime");

    // endTime is not among Fields, so it is set on the finished object.
    auto item = std::make_shared<TransferItem>(std::move(fields));
    const QJsonValue end = json.value(QLatin1String("endTime"));
    if (!end.isUndefined() && !end.isNull())
        item->endTime = timeFromMs(requiredInteger(json, "endTime"), "endTime");
    return item;
}

} // namespace wendrift
