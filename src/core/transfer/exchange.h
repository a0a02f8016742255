#pragma once

#include "support/cancel_token.h"
#include "support/wakeup.h"
#include "transfer/incoming_request.h"
#include "transfer/transfer_item.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <chrono>

class QTcpSocket;

namespace wendrift {

class Exchanges;

// One running send or receive, listed for as long as it lives on its coroutine's frame.
class Exchange {
public:
    Exchange(Exchanges &list, TransferDirection direction, QTcpSocket *connection);
    ~Exchange();
    Exchange(const Exchange &) = delete;
    Exchange &operator=(const Exchange &) = delete;

    // The user's cancel: the connection is dropped at once.
    void cancel();
    // The service is going: an unanswered request is declined, a receive that writes files
    // stops and tells the sender, anything else drops its connection.
    void end();

    const TransferDirection direction;
    QTcpSocket *const connection;
    const CancelTokenPtr token = std::make_shared<CancelToken>();
    // A receive's request, from its header on.
    IncomingRequestPtr request;
    // The records of a send from its start, of a receive once its files are made.
    QStringList transferIds;

private:
    Exchanges &m_list;
};

// The running sends and receives, oldest first.
class Exchanges {
public:
    bool isEmpty() const { return m_running.isEmpty(); }
    qsizetype size() const { return m_running.size(); }

    // The newest send; the newest receive whose request was accepted.
    Exchange *newestSend() const;
    Exchange *newestAcceptedReceive() const;

    // The receives' requests that nobody has answered yet, oldest first.
    QList<IncomingRequestPtr> unansweredRequests() const;

    qsizetype sendCount() const;
    // The sends nobody has cancelled, oldest first.
    QList<Exchange *> uncancelledSends() const;

    // Cancels each send or receive that holds any of these records.
    void cancelHolding(const QStringList &transferIds);
    // Ends every exchange and waits until each has finished its own clean-up, at most the
    // limit; answers whether they all did.
    QCoro::Task<bool> endAll(std::chrono::milliseconds limit);

private:
    friend class Exchange;

    QList<Exchange *> m_running;
    Wakeup m_left;
};

} // namespace wendrift
