import QtQuick
import QtQuick.Layouts
import Wendrift

// Discovery on this network: whether it is active and at which address, and the button
// that restarts it, which shows a restart under way.
Card {
    id: card

    required property SettingsController controller

    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: Theme.spacing.l
        spacing: Theme.spacing.mPlus

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.m

            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: Theme.radius.m
                color: Theme.withAlpha(Theme.brand, Theme.alpha.tint)

                Icon {
                    anchors.centerIn: parent
                    name: "wifi_tethering"
                    size: 20
                    color: Theme.brand
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing.xxs

                AppText {
                    Layout.fillWidth: true
                    text: qsTr("Network Discovery")
                    style: Theme.titleMedium
                    elide: Text.ElideRight
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacing.xsPlus
                    Accessible.role: Accessible.StaticText
                    Accessible.name: status.text

                    Rectangle {
                        objectName: "networkDot"
                        Layout.preferredWidth: 7
                        Layout.preferredHeight: 7
                        radius: height / 2
                        color: card.controller.networkUsable ? Theme.success : Theme.warning
                    }
                    AppText {
                        id: status

                        objectName: "networkStatus"
                        Layout.fillWidth: true
                        text: card.controller.networkStatus
                        style: Theme.captionMuted
                        elide: Text.ElideRight
                    }
                }
            }
        }
        AppText {
            Layout.fillWidth: true
            text: qsTr("Restart the discovery service to refresh your network connection and find nearby devices.")
            style: Theme.bodyMedium
            lineHeight: 1.4
            wrapMode: Text.Wrap
        }
        AppButton {
            id: restart

            readonly property bool restarting: card.controller.isRestarting

            objectName: "restartDiscovery"
            Layout.fillWidth: true
            implicitHeight: 48
            enabled: !restarting
            text: restarting ? qsTr("Restarting Discovery...") : qsTr("Restart Discovery Server")
            topInset: 0
            bottomInset: 0
            onClicked: card.controller.restartDiscovery()

            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: Theme.spacing.s

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !restart.restarting
                        name: "restart_alt"
                        size: 18
                        color: Theme.textOnBrand
                    }
                    Spinner {
                        objectName: "restartSpinner"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: restart.restarting
                        implicitWidth: 16
                        implicitHeight: 16
                        strokeWidth: 2
                        color: Theme.textOnBrand
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: restart.text
                        style: Theme.filledButtonLabel
                    }
                }
            }
            background: Rectangle {
                radius: Theme.filledButtonRadius
                color: restart.restarting ? Theme.withAlpha(Theme.brand, 0.6)
                                          : restart.down ? Qt.darker(Theme.brand, 1.15) : Theme.brand

                Behavior on color {
                    ColorAnimation { duration: Theme.duration.medium }
                }

                FocusRing {
                    shown: restart.visualFocus
                }
            }

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }
}
