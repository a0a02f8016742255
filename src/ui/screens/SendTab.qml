pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// Page 1 of the home screen: the nearby devices to send to, the files waiting for one of
// them, and why none shows when the list is empty. A device can also be reached by its
// address.
Item {
    id: tab

    required property HomeController controller

    // The troubleshooting dialog's way on: the settings, opened from there.
    signal networkSettingsRequested()

    SendTabController {
        id: send

        ownDevice: tab.controller.ownDevice
        tellsPeerChanges: tab.controller.currentTab === HomeController.Send
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacing.xxl
        anchors.rightMargin: Theme.spacing.xxl
        anchors.topMargin: Theme.spacing.xl
        spacing: Theme.spacing.m

        PendingFilesBanner {
            objectName: "pendingFilesBanner"
            Layout.fillWidth: true
            visible: tab.controller.hasWaitingFiles || tab.controller.isIndexingDrop
                     || tab.controller.intakeNotice !== ""
            indexing: tab.controller.isIndexingDrop
            text: tab.controller.bannerText
            notice: tab.controller.intakeNotice
            onCloseRequested: tab.controller.closeBanner()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.xs

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing.xxs

                AppText {
                    Layout.fillWidth: true
                    text: qsTr("Nearby Devices")
                    style: Theme.titleMedium
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                AppText {
                    objectName: "sendStatus"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: send.statusText
                    style: Theme.bodySmall
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            IconButton {
                objectName: "helpButton"
                visible: send.helpVisible
                iconName: "help_outline"
                iconSize: 20
                description: qsTr("Can't find nearby devices?")
                onClicked: troubleshooting.open()
            }
            IconButton {
                id: refreshButton

                // One turn forward when a scan or refresh begins, one back when it ends.
                property real turn: send.refreshTurned ? 360 : 0

                objectName: "refreshButton"
                enabled: send.refreshEnabled
                iconName: "refresh"
                iconSize: 22
                description: qsTr("Refresh device list")
                onClicked: send.refresh()

                Behavior on turn {
                    NumberAnimation { duration: 800; easing.type: Easing.InOutCubic }
                }
                Binding {
                    target: refreshButton.contentItem
                    property: "rotation"
                    value: refreshButton.turn
                }
            }
        }

        ListView {
            id: peerList

            objectName: "peerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            spacing: Theme.spacing.s
            model: send.peers
            keyNavigationEnabled: true
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Nearby devices")

            ScrollBar.vertical: ScrollBar {}

            // A tap sends to the device, unless devices are being checked for a send to several.
            delegate: DeviceTile {
                required property deviceRecord device

                objectName: "deviceTile"
                width: ListView.view.width
                // Read again whenever the checked devices change, as `selecting` does.
                checked: send.selecting && send.isChecked(device.id)
                onCheckToggled: send.toggleChecked(device.id)
                onClicked: send.selecting ? send.toggleChecked(device.id)
                                          : tab.controller.navigateToSend(device)
            }
        }

        NoPeersPlaceholder {
            objectName: "noPeersPlaceholder"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: peerList.count === 0
            iconName: send.placeholderIcon
            title: send.placeholderTitle
            subtitle: send.placeholderSubtitle
        }

        SendButton {
            objectName: "sendToChecked"
            Layout.fillWidth: true
            visible: send.selecting
            text: send.sendToCheckedText
            onClicked: {
                tab.controller.navigateToSendAll(send.checkedDevices)
                send.clearChecked()
            }
        }

        TextButton {
            objectName: "sendToAddress"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Send to address…")
            textColor: Theme.brandText
            iconName: "lan"
            onClicked: addressDialog.open()
        }
    }

    TroubleshootingDialog {
        id: troubleshooting

        objectName: "troubleshootingDialog"
        onNetworkSettingsRequested: tab.networkSettingsRequested()
    }

    AddressDialog {
        id: addressDialog

        objectName: "addressDialog"
        controller: send
        onAddressChosen: peer => tab.controller.navigateToSend(peer)
    }
}
