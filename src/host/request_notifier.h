#pragma once

#include "desktop_notifications.h"
#include "transfer/incoming_request.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>

#include <memory>

class QWindow;

namespace wendrift {

class FileTransferService;

// A desktop notification for a transfer request that arrives while the window is not active:
// "<sender> wants to send N files (size)", with Accept and Decline where the server offers
// actions. Those answer the request as the accept dialog's buttons do, so the dialog closes
// too; a click on the notification brings the window, and the dialog in it, to the front.
// The notification is withdrawn once the request is answered, here or in the window, or
// its sender has left.
class RequestNotifier : public QObject {
    Q_OBJECT
public:
    RequestNotifier(FileTransferService &transfers, QWindow &window, QDBusConnection bus,
                    QObject *parent = nullptr);

    // "Eve wants to send 2 files (1.5 KB)"; escaped for a server that reads the body as markup.
    static QString bodyFor(const IncomingRequest &request, bool markup);

private:
    void onIncomingRequest(const IncomingRequestPtr &request);
    QCoro::Task<> notify(std::weak_ptr<IncomingRequest> asked);
    void onActionInvoked(uint id, const QString &key);
    void withdraw(uint id);

    QWindow &m_window;
    DesktopNotifications m_notifications;
    QHash<uint, std::weak_ptr<IncomingRequest>> m_shown;
};

} // namespace wendrift
