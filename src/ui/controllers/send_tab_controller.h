#pragma once

#include "controllers/screen_controller.h"
#include "discovery/discovery_service.h"
#include "qmltypes.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

class PeerListModel;

// The property of this type needs it whole in the generated meta-object code.
Q_MOC_INCLUDE("models/peer_list_model.h")

// The Send tab of the home screen: the nearby devices to send to, the manual refresh, the
// status line, the placeholder and help shown while none can be found, and sending to an
// address typed by hand. Everything shown follows discovery's state and peers; the waiting
// files and the opening of the send screen belong to the home screen's controller.
class SendTabController : public wendrift::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        wendrift::DeviceRecord ownDevice READ ownDevice WRITE setOwnDevice NOTIFY ownDeviceChanged)
    Q_PROPERTY(wendrift::PeerListModel *peers READ peers NOTIFY servicesAttached)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool helpVisible READ helpVisible NOTIFY changed)
    Q_PROPERTY(bool refreshEnabled READ refreshEnabled NOTIFY changed)
    Q_PROPERTY(bool refreshTurned READ refreshTurned NOTIFY changed)
    Q_PROPERTY(QString placeholderIcon READ placeholderIcon NOTIFY changed)
    Q_PROPERTY(QString placeholderTitle READ placeholderTitle NOTIFY changed)
    Q_PROPERTY(QString placeholderSubtitle READ placeholderSubtitle NOTIFY changed)
    Q_PROPERTY(bool tellsPeerChanges MEMBER m_tellsPeerChanges NOTIFY tellsPeerChangesChanged)
    Q_PROPERTY(QStringList checkedIds READ checkedIds NOTIFY checkedChanged)
    Q_PROPERTY(bool selecting READ selecting NOTIFY checkedChanged)
    Q_PROPERTY(QString sendToCheckedText READ sendToCheckedText NOTIFY checkedChanged)
    Q_PROPERTY(wendrift::DeviceGroup checkedDevices READ checkedDevices NOTIFY checkedChanged)

public:
    explicit SendTabController(QObject *parent = nullptr);

    // This device as the start built it: it is left out of the list until discovery has a
    // record of this device, which takes its place.
    DeviceRecord ownDevice() const { return m_ownDevice; }
    void setOwnDevice(const DeviceRecord &device);

    // The devices to send to, sorted by name.
    PeerListModel *peers() const { return m_peers; }

    // A manual refresh runs, from the tap until a while after discovery's new scan started.
    bool isRefreshing() const { return m_basis.isRefreshing; }
    // "Restarting…" while discovery restarts, "Scanning…" while it scans or a refresh runs;
    // empty otherwise.
    QString statusText() const;
    // The way to the troubleshooting dialog: only after a scan that found no device at all,
    // and not during a refresh.
    bool helpVisible() const;
    bool refreshEnabled() const;
    // The refresh icon's rotation target: one turn while scanning or refreshing.
    bool refreshTurned() const;

    // What the tab shows instead of an empty list, by discovery's state: a Material icon
    // name, a title and a line under it.
    QString placeholderIcon() const;
    QString placeholderTitle() const;
    QString placeholderSubtitle() const;

    // The devices checked to send to together, by identifier, in the list's order. A device
    // that leaves the list leaves the checked ones.
    QStringList checkedIds() const { return m_checkedIds; }
    // Some device is checked: a tap on a tile checks or unchecks it instead of sending.
    bool selecting() const { return !m_checkedIds.isEmpty(); }
    // "Send to 3 devices"; empty while none is checked.
    QString sendToCheckedText() const;
    DeviceGroup checkedDevices() const;
    Q_INVOKABLE bool isChecked(const QString &id) const { return m_checkedIds.contains(id); }
    Q_INVOKABLE void toggleChecked(const QString &id);
    Q_INVOKABLE void clearChecked();

    // Forces a new scan; ignored while refreshing or while discovery restarts.
    Q_INVOKABLE void refresh();
    // Why the text is no address to send to ("192.168.1.20" or "192.168.1.20:45679");
    // empty when it is one.
    Q_INVOKABLE QString addressError(const QString &text) const;
    // The device to send to at that address, named by it; an empty record when the text
    // is no address.
    Q_INVOKABLE wendrift::DeviceRecord addressTarget(const QString &text) const;

signals:
    void ownDeviceChanged();
    void changed();
    void tellsPeerChangesChanged();
    void checkedChanged();

private:
    // What the tab's state is drawn from; `changed` is emitted only when it changes, not
    // on every beacon.
    struct Basis {
        DiscoveryState state = DiscoveryState::initializing;
        bool hasPeers = false;
        bool isRefreshing = false;
        bool operator==(const Basis &) const = default;
    };

    void servicesReady(AppServices &services) override;
    QCoro::Task<> doRefresh();
    void update();
    void sayPeers(int first, int last, const char *text);
    // Keeps the checked devices that are still listed, in the list's order.
    void setChecked(const QStringList &ids);

    QPointer<DiscoveryService> m_discovery;
    PeerListModel *m_peers = nullptr;
    DeviceRecord m_ownDevice;
    Basis m_basis;
    // Devices that come and go are said to a screen reader while the tab is shown.
    bool m_tellsPeerChanges = false;
    QStringList m_checkedIds;
};

} // namespace wendrift
