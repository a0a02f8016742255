pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// The theme, the folder received files go into, this device's name, address and port, what
// receiving does with each device's requests, restarting discovery, and the About section; the way to the history too. Opened from the
// home screen, or from the troubleshooting dialog, in which case a restart that worked
// takes the user back.
AppScreen {
    id: screen

    // This device's address and name as the opener knew them.
    required property string ip
    required property string name
    required property bool fromTroubleshooting

    readonly property bool isTop: StackView.status === StackView.Active

    // The screen closed after a restart that worked; the opener shows its message.
    signal leftWithMessage(string title, string detail, color fill, int durationMs)

    function close() {
        screen.StackView.view.pop()
    }

    objectName: "settingsScreen"
    firstFocus: backButton
    Accessible.name: qsTr("Settings")

    SettingsController {
        id: controller

        ip: screen.ip
        name: screen.name
        fromTroubleshooting: screen.fromTroubleshooting
        onSnackBarRequested: (title, detail, failure, durationMs, offersRetry) => snackBar.showTitled(
            title, detail, failure ? Theme.danger : Theme.success, durationMs,
            offersRetry ? qsTr("Retry") : "")
        onCloseRequested: {
            screen.leftWithMessage(snackBar.message, snackBar.detail, snackBar.fill,
                                   snackBar.durationMs)
            screen.close()
        }
    }

    Component {
        id: historyScreen

        HistoryScreen {}
    }

    // Escape and the mouse's back button are the window's back request.
    Shortcut {
        sequences: ["Escape", "Back"]
        enabled: screen.isTop
        onActivated: screen.close()
    }
    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: screen.close()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: Theme.spacing.m
        spacing: Theme.spacing.xs

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing.m
            Layout.rightMargin: Theme.spacing.m

            IconButton {
                id: backButton

                objectName: "backButton"
                iconName: "arrow_back"
                iconSize: 26
                iconColor: Theme.text
                description: qsTr("Back")
                onClicked: screen.close()
            }
            Item {
                Layout.fillWidth: true
            }
            IconButton {
                objectName: "historyButton"
                iconName: "history"
                iconSize: 26
                description: qsTr("History")
                onClicked: AppRoutes.push(screen.StackView.view, historyScreen, {})
            }
        }

        Flickable {
            id: scroller

            objectName: "settingsScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: sections.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ScrollBar.vertical: ScrollBar {}

            FocusInView {
                flickable: scroller
            }

            ColumnLayout {
                id: sections

                x: 20
                y: 8
                width: scroller.width - 40
                spacing: Theme.spacing.m

                SectionTitle {
                    Layout.fillWidth: true
                    text: qsTr("Appearance")
                }
                ThemeTile {
                    objectName: "lightTile"
                    Layout.fillWidth: true
                    text: qsTr("Light")
                    iconName: "light_mode"
                    selected: !controller.isDark
                    onClicked: controller.selectTheme(false)
                }
                ThemeTile {
                    objectName: "darkTile"
                    Layout.fillWidth: true
                    text: qsTr("Dark")
                    iconName: "dark_mode"
                    selected: controller.isDark
                    onClicked: controller.selectTheme(true)
                }

                SectionTitle {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacing.xl
                    text: qsTr("Save Location")
                }
                SaveLocationCard {
                    objectName: "saveLocationCard"
                    Layout.fillWidth: true
                    location: controller.locationText
                    problem: controller.saveFolderProblem
                    onRevealRequested: controller.revealSaveFolder()
                }
                OutlineButton {
                    objectName: "changeLocation"
                    Layout.fillWidth: true
                    text: qsTr("Change Location")
                    iconName: "edit_location_alt"
                    onClicked: controller.changeLocation()
                }
                OutlineButton {
                    objectName: "resetLocation"
                    Layout.fillWidth: true
                    visible: controller.hasCustomSavePath
                    text: qsTr("Reset to default")
                    iconName: "restore"
                    destructive: true
                    onClicked: controller.resetLocation()
                }

                SectionTitle {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacing.xl
                    text: qsTr("Background")
                }
                SwitchTile {
                    objectName: "keepReceiving"
                    Layout.fillWidth: true
                    text: qsTr("Keep receiving when the window is closed")
                    note: controller.keepReceivingNote
                    on: controller.keepReceiving
                    onClicked: controller.setKeepReceiving(!controller.keepReceiving)
                }

                SectionTitle {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacing.xl
                    text: qsTr("Advanced Options")
                }
                DeviceNameCard {
                    objectName: "deviceNameCard"
                    Layout.fillWidth: true
                    controller: controller
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacing.m

                    InfoBox {
                        objectName: "ipBox"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: qsTr("Your IP")
                        value: controller.shownIp
                    }
                    InfoBox {
                        objectName: "portBox"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: qsTr("Port")
                        value: controller.port
                    }
                }

                SectionTitle {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacing.xl
                    text: qsTr("Devices")
                }
                DevicesSection {
                    Layout.fillWidth: true
                }

                SectionTitle {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacing.xl
                    text: qsTr("Network")
                }
                NetworkDiscoveryCard {
                    objectName: "networkDiscoveryCard"
                    Layout.fillWidth: true
                    controller: controller
                }

                SectionTitle {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacing.xl
                    text: qsTr("About")
                }
                AboutSection {
                    Layout.fillWidth: true
                }
            }
        }
    }

    SnackBar {
        id: snackBar

        floating: true
        onActionTriggered: controller.restartDiscovery()
    }
}
