/*
 * Draws the tab's status line, placeholder, help and refresh button from one small snapshot:
 * discovery's state, whether peers are listed and whether a manual refresh runs. update() writes
 * the first two and doRefresh() the third, and both emit changed() afterwards. The discovery
 * pointer and the peer list are null until servicesReady() sets them and connects their signals.
 * Changes to the checked devices go through setChecked(), also when rows leave or move. Typed
 * addresses take a separate path through parseAddress(), which gives either an address or the
 * message to show.
 */
#include "controllers/send_tab_controller.h"

#include "controllers/app_services.h"
#include "core_services.h"
#include "models/peer_list_model.h"

#include <QCoroTimer>

#include <optional>
#include <variant>

namespace wendrift {

namespace {

struct Address {
    QString ip;
    quint16 port = 0;
};

// A number of at most `digits` ASCII digits, leading zeros allowed, no sign and no blanks.
std::optional<uint> decimal(QStringView text, qsizetype digits, uint max) {
    // The length limit also keeps toUInt() from overflowing, as the longest text let through here
    // has five digits. Empty text fails too, which rejects "1..2.3" and a colon with nothing after
    // it.
    if (text.isEmpty() || text.size() > digits)
        return std::nullopt;
    for (const QChar c : text) {
        // Compared with the ASCII digits themselves, because QChar::isDigit() accepts digits of
        // other scripts as well.
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const uint value = text.toUInt();
    return value <= max ? std::optional<uint>(value) : std::nullopt;
}

// "192.168.1.20" or "192.168.1.20:8080": four decimal parts, each 0 to 255, and a port from
// 1 to 65535 when one is given. The parts are kept as numbers, so "192.168.001.020" is
// 192.168.1.20 and nothing is ever read as octal or hexadecimal.
std::variant<Address, QString> parseAddress(const QString &text, quint16 defaultPort) {
    const QString trimmed = text.trimmed();
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    const QStringView host = QStringView(trimmed).left(colon < 0 ? trimmed.size() : colon);

    const QList<QStringView> parts = host.split(QLatin1Char('.'));
    QStringList numbers;
    for (const QStringView part : parts) {
        // A part that is no number is left out, so the count of numbers falls short of the count
        // of parts.
        if (const std::optional<uint> value = decimal(part, 3, 255))
            numbers.append(QString::number(*value));
    }
    // Both counts are needed: "1.2.3.4.x" yields four numbers from five parts, and "1.2.3.x" three
    // numbers from four parts.
    if (parts.size() != 4 || numbers.size() != 4)
        return SendTabController::tr("Enter an IPv4 address, like 192.168.1.20");

    quint16 port = defaultPort;
    if (colon >= 0) {
        const std::optional<uint> value = decimal(QStringView(trimmed).mid(colon + 1), 5, 65535);
        if (!value || *value == 0)
            return SendTabController::tr("The port must be a number from 1 to 65535");
        port = quint16(*value);
    }
    return Address{numbers.join(QLatin1Char('.')), port};
}

} // namespace

SendTabController::SendTabController(QObject *parent) : ScreenController(parent) {}

void SendTabController::servicesReady(AppServices &services) {
    m_discovery = &services.discovery();
    m_peers = new PeerListModel(*m_discovery, this);
    m_peers->followPolicies(services.core().devicePolicies());
    // An own device set before the services came was only stored by setOwnDevice(), so the new
    // list gets it here.
    m_peers->setOwnDevice(m_ownDevice.info());
    connect(m_discovery, &DiscoveryService::changed, this, &SendTabController::update);
    connect(m_peers, &PeerListModel::countChanged, this, &SendTabController::update);
    connect(m_peers, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) {
                sayPeers(first, last, QT_TR_NOOP("%1 is nearby"));
            });
    // Connected to the signal before the removal, since sayPeers() reads the names from the rows,
    // which must still exist.
    connect(m_peers, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                sayPeers(first, last, QT_TR_NOOP("%1 has left"));
            });
    // Setting the same identifiers again filters them against the list as it is now, which drops
    // devices that left and restores the order after a move.
    const auto keepListed = [this] { setChecked(m_checkedIds); };
    connect(m_peers, &QAbstractItemModel::rowsRemoved, this, keepListed);
    connect(m_peers, &QAbstractItemModel::rowsMoved, this, keepListed);
    // Takes in the state discovery had already reached before the signals were connected.
    update();
}

void SendTabController::sayPeers(int first, int last, const char *text) {
    if (!m_tellsPeerChanges)
        return;
    QStringList names;
    // The model's signals give an inclusive range, so a single row arrives with first equal to
    // last.
    for (int row = first; row <= last; ++row)
        names.append(m_peers->index(row).data(PeerListModel::NameRole).toString());
    services()->announcer()->say(tr(text).arg(names.join(QStringLiteral(", "))));
}

QString SendTabController::sendToCheckedText() const {
    const int count = int(m_checkedIds.size());
    if (count == 0)
        return {};
    // No translation is loaded for English, so its one is written out.
    return count == 1 ? tr("Send to 1 device") : tr("Send to %n devices", nullptr, count);
}

DeviceGroup SendTabController::checkedDevices() const {
    QList<DeviceInfo> devices;
    for (const DeviceInfo &peer : m_peers->peers()) {
        if (m_checkedIds.contains(peer.id))
            devices.append(peer);
    }
    return DeviceGroup(devices);
}

void SendTabController::toggleChecked(const QString &id) {
    QStringList ids = m_checkedIds;
    if (!ids.removeOne(id))
        ids.append(id);
    // setChecked() puts the appended identifier in its place: with A, B, C listed and C checked,
    // toggling A passes C, A and stores A, C.
    setChecked(ids);
}

void SendTabController::clearChecked() {
    setChecked({});
}

void SendTabController::setChecked(const QStringList &ids) {
    // Built apart from the member, because `ids` may refer to m_checkedIds itself and is read
    // until the loop ends.
    QStringList listed;
    for (const DeviceInfo &peer : m_peers->peers()) {
        if (ids.contains(peer.id))
            listed.append(peer.id);
    }
    if (listed == m_checkedIds)
        return;
    m_checkedIds = listed;
    emit checkedChanged();
}

void SendTabController::setOwnDevice(const DeviceRecord &device) {
    // The address is compared besides the identifier, so that this device moving to another
    // address counts as a change.
    if (device.info().id == m_ownDevice.info().id && device.ip() == m_ownDevice.ip())
        return;
    m_ownDevice = device;
    if (m_peers)
        m_peers->setOwnDevice(device.info());
    emit ownDeviceChanged();
}

QString SendTabController::statusText() const {
    // Tested before the refresh flag, so a restart during a manual refresh reads "Restarting…".
    if (m_basis.state == DiscoveryState::restarting)
        return tr("Restarting…");
    if (m_basis.isRefreshing || m_basis.state == DiscoveryState::scanning)
        return tr("Scanning…");
    return {};
}

bool SendTabController::helpVisible() const {
    return m_basis.state == DiscoveryState::scanCompletedNoDevices && !m_basis.hasPeers &&
           !m_basis.isRefreshing;
}

bool SendTabController::refreshEnabled() const {
    return !m_basis.isRefreshing && m_basis.state != DiscoveryState::restarting;
}

bool SendTabController::refreshTurned() const {
    return m_basis.isRefreshing || m_basis.state == DiscoveryState::scanning;
}

QString SendTabController::placeholderIcon() const {
    switch (m_basis.state) {
    case DiscoveryState::scanCompletedNoDevices:
        return QStringLiteral("devices_other");
    case DiscoveryState::networkUnavailable:
        return QStringLiteral("wifi_off");
    case DiscoveryState::restarting:
        return QStringLiteral("restart_alt");
    // Covers the initializing state too, so the tab shows the search icon before the first scan is
    // reported.
    default:
        return QStringLiteral("wifi_find");
    }
}

QString SendTabController::placeholderTitle() const {
    switch (m_basis.state) {
    case DiscoveryState::scanCompletedNoDevices:
        return tr("No devices found");
    case DiscoveryState::networkUnavailable:
        return tr("No Wi-Fi Connection");
    case DiscoveryState::restarting:
        return tr("Restarting discovery…");
    default:
        return tr("Scanning for devices…");
    }
}

QString SendTabController::placeholderSubtitle() const {
    switch (m_basis.state) {
    case DiscoveryState::networkUnavailable:
        return tr("Connect to a Wi-Fi network to find nearby devices.");
    case DiscoveryState::restarting:
        return tr("Rebinding network sockets and searching for devices.");
    default:
        return tr("Open Wendrift on another device on the same Wi-Fi.");
    }
}

void SendTabController::refresh() {
    if (m_discovery && refreshEnabled())
        run(doRefresh(), "refreshing discovery");
}

// The tap shows at once; the status stays a while after the new scan has started, then
// the list shows whoever answered.
QCoro::Task<> SendTabController::doRefresh() {
    // Set before the first wait, so a second tap finds refreshEnabled() false and starts no second
    // refresh.
    m_basis.isRefreshing = true;
    emit changed();
    // Guarded because the lines after each wait use members, which are gone once the screen has
    // closed.
    co_await guarded(m_discovery->forceRefresh());
    co_await guarded(QCoro::sleepFor(services()->config().timings.refreshSettle));
    m_basis.isRefreshing = false;
    emit changed();
}

QString SendTabController::addressError(const QString &text) const {
    // Only the validity matters here, so the default port is a placeholder: parseAddress() checks
    // a typed port but not the default.
    const auto parsed = parseAddress(text, 0);
    const QString *error = std::get_if<QString>(&parsed);
    return error ? *error : QString();
}

DeviceRecord SendTabController::addressTarget(const QString &text) const {
    const quint16 defaultPort = services()->config().ports.transfer;
    const auto parsed = parseAddress(text, defaultPort);
    const Address *address = std::get_if<Address>(&parsed);
    if (!address)
        return {};
    // A port other than the usual one is part of how the user named the device.
    const QString name = address->port == defaultPort
                             ? address->ip
                             : QStringLiteral("%1:%2").arg(address->ip).arg(address->port);
    return DeviceRecord(DeviceInfo{.name = name, .ip = address->ip, .port = address->port});
}

// Follows discovery and the list; the tab redraws only when what it shows has changed.
void SendTabController::update() {
    // Starting from the current snapshot keeps isRefreshing, which belongs to doRefresh(), as it
    // is.
    Basis next = m_basis;
    next.state = m_discovery ? m_discovery->state() : DiscoveryState::initializing;
    next.hasPeers = m_peers && m_peers->count() > 0;
    if (next == m_basis)
        return;
    m_basis = next;
    emit changed();
}

} // namespace wendrift
