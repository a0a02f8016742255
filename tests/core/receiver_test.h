#pragma once

// What the tests of a receiving device share: the device "Bob" in a temporary folder, every
// request it raises, and scripted senders whose requests it has accepted.

#include "transfer_fixture.h"
#include "transfer_scripts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace wendrift::test {

class ReceiverTest : public QObject {
protected:
    void startReceiver(const Config &config = testConfig()) {
        m_receiver = std::make_unique<Device>(m_root.filePath(QStringLiteral("b")), config);
        QCoro::waitFor(m_receiver->transfers.initialize(m_receiver->self(QStringLiteral("Bob"))));
        connect(&m_receiver->transfers, &FileTransferService::incomingRequest, this,
                [this](const IncomingRequestPtr &request) { m_requests.append(request); });
    }

    // The receiver's records in announced order (its list has the last file first).
    QList<TransferItemPtr> records() const {
        QList<TransferItemPtr> items = m_receiver->transfers.transfers();
        std::reverse(items.begin(), items.end());
        return items;
    }

    // A sender whose header the receiver has answered with yes; nothing when it did not.
    std::unique_ptr<ScriptedSender> acceptedSender(const QByteArray &header) {
        const qsizetype before = m_requests.size();
        auto sender = std::make_unique<ScriptedSender>(m_receiver->transfers.serverPort());
        if (!sender->waitConnected())
            return nullptr;
        sender->send(header);
        if (!QTest::qWaitFor([&] { return m_requests.size() > before; }, patience))
            return nullptr;
        m_requests.last()->accept();
        if (!QTest::qWaitFor([&] { return sender->decision() == char(1); }, patience))
            return nullptr;
        return sender;
    }

    // Between test functions: the receiver, its requests and everything it saved go.
    void resetReceiver() {
        m_receiver.reset();
        m_requests.clear();
        for (const QString &entry : entries(m_root.path())) {
            QFile::remove(m_root.filePath(entry)); // a link left in place of a folder
            QDir(m_root.filePath(entry)).removeRecursively();
        }
    }

    QTemporaryDir m_root;
    std::unique_ptr<Device> m_receiver;
    QList<IncomingRequestPtr> m_requests;
};

} // namespace wendrift::test
