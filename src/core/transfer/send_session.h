#pragma once

#include "config/config.h"
#include "files/file_source.h"
#include "identity/device_info.h"
#include "transfer/exchange.h"
#include "transfer/send_exchange.h"
#include "transfer/transfer_item.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace wendrift {

class TransferRecords;

// One send: a record per file, the connection to the receiver and the whole exchange over
// it, and every record made final however it ended.
class SendSession {
public:
    // Makes the records, in front of the transfer list.
    SendSession(TransferRecords &records, const Config &config, const QList<FileSource> &files,
                const DeviceInfo &target);

    const QList<TransferItemPtr> &records() const { return m_items; }

    // Connects and runs the exchange on the exchange's connection, keeping the records current
    // from the receiver's replies. Answers nothing when it succeeded or was cancelled, else
    // the failure; never throws.
    QCoro::Task<std::optional<TransferError>> run(const Exchange &exchange,
                                                  const QString &senderName);
    // Makes every record final: a cancel cancels and a failure fails what the receiver has not
    // confirmed; a success completes the rest.
    void settle(bool cancelled, const std::optional<TransferError> &failure) const;

private:
    SendCallbacks progressCallbacks(const CancelTokenPtr &token) const;

    TransferRecords &m_records;
    const Config &m_config;
    const QList<FileSource> m_files;
    const DeviceInfo m_target;
    QList<TransferItemPtr> m_items;
};

} // namespace wendrift
