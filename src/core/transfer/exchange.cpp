#include "transfer/exchange.h"

#include <QTcpSocket>

#include <algorithm>

namespace wendrift {

Exchange::Exchange(Exchanges &list, TransferDirection direction, QTcpSocket *connection)
    : direction(direction), connection(connection), m_list(list) {
    m_list.m_running.append(this);
}

Exchange::~Exchange() {
    m_list.m_running.removeOne(this);
    m_list.m_left.fire();
}

void Exchange::cancel() {
    token->cancel();
    connection->abort();
}

void Exchange::end() {
    token->cancel();
    // The first answer counts: an accepted request stays accepted.
    if (request)
        request->reject();
    else
        connection->abort();
}

Exchange *Exchanges::newestSend() const {
    const auto send =
        std::find_if(m_running.crbegin(), m_running.crend(), [](const Exchange *exchange) {
            return exchange->direction == TransferDirection::sending;
        });
    return send == m_running.crend() ? nullptr : *send;
}

Exchange *Exchanges::newestAcceptedReceive() const {
    const auto receive =
        std::find_if(m_running.crbegin(), m_running.crend(), [](const Exchange *exchange) {
            return exchange->request && exchange->request->decision() == true;
        });
    return receive == m_running.crend() ? nullptr : *receive;
}

QList<IncomingRequestPtr> Exchanges::unansweredRequests() const {
    QList<IncomingRequestPtr> requests;
    for (const Exchange *exchange : m_running) {
        if (exchange->request && !exchange->request->decision())
            requests << exchange->request;
    }
    return requests;
}

qsizetype Exchanges::sendCount() const {
    return std::count_if(m_running.begin(), m_running.end(), [](const Exchange *exchange) {
        return exchange->direction == TransferDirection::sending;
    });
}

QList<Exchange *> Exchanges::uncancelledSends() const {
    QList<Exchange *> sends;
    for (Exchange *exchange : m_running) {
        if (exchange->direction == TransferDirection::sending && !exchange->token->cancelled())
            sends.append(exchange);
    }
    return sends;
}

void Exchanges::cancelHolding(const QStringList &transferIds) {
    // An abort resumes no coroutine at once (resumptions are queued), so no exchange leaves
    // the list during this loop.
    for (Exchange *exchange : std::as_const(m_running)) {
        const bool holds =
            std::any_of(transferIds.begin(), transferIds.end(),
                        [&](const QString &id) { return exchange->transferIds.contains(id); });
        if (holds)
            exchange->cancel();
    }
}

QCoro::Task<bool> Exchanges::endAll(std::chrono::milliseconds limit) {
    const QList<Exchange *> running = m_running;
    for (Exchange *exchange : running)
        exchange->end();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!m_running.isEmpty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero())
            co_return false;
        co_await nextEmission(&m_left, &Wakeup::fired, left);
    }
    co_return true;
}

} // namespace wendrift
