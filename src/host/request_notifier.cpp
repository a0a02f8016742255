/*
 * Ties incoming transfer requests to desktop notifications. A request is checked from the event
 * loop after it arrives, then notify() asks the server for its capabilities, shows the
 * notification and records its id against the request. From then on the id leads from a pressed
 * button to the request, and the request's decided signal leads back to withdrawing the
 * notification. Requests are held weakly between those steps, so a notification does not keep one
 * alive.
 */
#include "request_notifier.h"

#include "bring_to_front.h"
#include "support/detached.h"
#include "support/format.h"
#include "transfer/file_transfer_service.h"

#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace wendrift {

namespace {

const QString acceptKey = QStringLiteral("accept");
const QString declineKey = QStringLiteral("decline");
const QString clickKey = QStringLiteral("default");

// The ampersand has to go first; replaced last, it would also escape the ones that the other two
// replacements put in.
QString escapeMarkup(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

} // namespace

RequestNotifier::RequestNotifier(FileTransferService &transfers, QWindow &window,
                                 QDBusConnection bus, QObject *parent)
    : QObject(parent), m_window(window), m_notifications(std::move(bus)) {
    connect(&transfers, &FileTransferService::incomingRequest, this,
            &RequestNotifier::onIncomingRequest);
    connect(&m_notifications, &DesktopNotifications::actionInvoked, this,
            &RequestNotifier::onActionInvoked);
    connect(&m_notifications, &DesktopNotifications::closed, this,
            [this](uint id) { m_shown.remove(id); });
}

QString RequestNotifier::bodyFor(const IncomingRequest &request, bool markup) {
    // A sender's name is plain text, on one line.
    const QString sender = replaceControlCharacters(request.senderName);
    // Both values go in through one arg() call, so a sender named "%2" is shown as such and not
    // replaced by the size.
    const QString body = tr("%1 wants to send %n file(s) (%2)", nullptr, int(request.files.size()))
                             .arg(sender, formatBytes(request.totalSize()));
    return markup ? escapeMarkup(body) : body;
}

void RequestNotifier::onIncomingRequest(const IncomingRequestPtr &request) {
    // Looked at once the home screen has seen the request: one it declines at once, because
    // another is being asked, needs no notification.
    QTimer::singleShot(0, this, [this, asked = std::weak_ptr(request)] {
        const IncomingRequestPtr request = asked.lock();
        if (request && !request->decision() && !m_window.isActive())
            runDetached(notify(asked), "request notification");
    });
}

QCoro::Task<> RequestNotifier::notify(std::weak_ptr<IncomingRequest> asked) {
    // The notifier may be destroyed during either wait below; its members are touched afterwards
    // only if this pointer is still set.
    const QPointer<RequestNotifier> alive(this);
    const std::optional<QStringList> capabilities = co_await m_notifications.capabilities();
    if (!alive || !capabilities)
        co_return;
    DesktopNotifications::Notification notification;
    {
        // The strong reference ends with this block, before the next wait, so the coroutine does
        // not keep the request alive while the server answers.
        const IncomingRequestPtr request = asked.lock();
        if (!request || request->decision())
            co_return;
        notification.summary =
            request->files.size() == 1 ? tr("Incoming File") : tr("Incoming Files");
        notification.body =
            bodyFor(*request, capabilities->contains(QStringLiteral("body-markup")));
    }
    if (capabilities->contains(QStringLiteral("actions")))
        notification.actions = {clickKey,     tr("Show"), acceptKey,
                                tr("Accept"), declineKey, tr("Decline")};
    // A request waits for its answer: the notification stays until it is withdrawn.
    notification.expireTimeoutMs = 0;

    const std::optional<uint> id = co_await m_notifications.show(notification);
    if (!alive || !id)
        co_return;
    const IncomingRequestPtr request = asked.lock();
    // The request may have been answered while the server was showing it, before decided was
    // connected, so the notification is closed here.
    if (!request || request->decision()) {
        m_notifications.close(*id);
        co_return;
    }
    m_shown.insert(*id, asked);
    // Answered, here or in the window, or its sender left, which counts as no.
    connect(request.get(), &IncomingRequest::decided, this,
            [this, shown = *id] { withdraw(shown); });
}

void RequestNotifier::onActionInvoked(uint id, const QString &key) {
    // An id that is not in the table gives an empty weak pointer, whose lock() is null, so actions
    // on other notifications are ignored.
    const IncomingRequestPtr request = m_shown.value(id).lock();
    if (!request)
        return;
    if (key == acceptKey)
        request->accept();
    else if (key == declineKey)
        request->decline();
    else if (key == clickKey)
        bringToFront(m_window);
}

void RequestNotifier::withdraw(uint id) {
    // An id the server has already reported as closed is gone from the table, so no close is sent
    // for it.
    if (m_shown.remove(id))
        m_notifications.close(id);
}

} // namespace wendrift
