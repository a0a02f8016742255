#pragma once

#include "config/config.h"
#include "transfer/exchange.h"
#include "transfer/file_data_receiver.h"
#include "transfer/header_reader.h"
#include "transfer/save_folder.h"
#include "transfer/transfer_item.h"
#include "transfer/wire_format.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>

#include <optional>

namespace wendrift {

class TransferRecords;

// The receiving side of one connection once its request is answered: the decision byte, one
// record per announced file, the files written by a data thread, and what the sender is told
// of the files that did not arrive.
class ReceiveSession {
public:
    ReceiveSession(TransferRecords &records, const Config &config, Exchange &exchange);

    // Tells the sender no.
    void decline();
    // Tells the sender yes, makes the records and writes the files into the save folder
    // until every file is complete, the connection ends, the sender stalls or the user
    // cancels. Throws when the files cannot all arrive.
    QCoro::Task<> accept(const HeaderReadResult &header, const QString &saveDirectory);
    // The receive is over, however it ended (an unfinished file went with the data thread):
    // while the connection stands the sender hears of each unfinished file. A cancel by the
    // user has dropped the connection already; one because the service is going has not.
    void settle();

    // The records, newest first as the transfer list holds them.
    QList<TransferItemPtr> records() const { return {m_items.crbegin(), m_items.crend()}; }

private:
    QCoro::Task<std::optional<TransferError>> createRecords(const HeaderReadResult &header,
                                                            const QString &saveDirectory);
    QCoro::Task<> readFiles(QByteArray head);
    void markUnfinished(TransferItem &item) const;
    QList<IncomingFile> incomingFiles() const;
    void follow(const FileDataReceiver &receiver);
    void tellSender(qsizetype index, qint64 bytes, PacketStatus status);
    void send(const QByteArray &bytes);

    TransferRecords &m_records;
    const Config &m_config;
    Exchange &m_exchange;
    QList<TransferItemPtr> m_items;
    std::optional<SaveFolder> m_folder; // from the acceptance on, unless it cannot be opened
    // Why the files could not be saved, where the user can do something about it.
    std::optional<QString> m_saveFailure;
    int m_packetsSent = 0;
    qsizetype m_current = 0;
};

} // namespace wendrift
