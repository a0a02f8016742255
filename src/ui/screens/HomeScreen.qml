pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// The main screen: the title row, the Receive and Send tabs side by side in a paged view,
// and the pill bar that switches between them. The shown tab is this device's receiving
// mode; HomeController keeps that rule. Files dragged from elsewhere can be dropped anywhere
// on it.
AppScreen {
    id: home

    // This device's record as the start built it.
    property deviceRecord ownDevice
    property bool drawn: false

    objectName: "homeScreen"
    firstFocus: pillBar.shownTab

    // The keys that switch the tabs and open the settings work while this screen is the one
    // shown; a modal dialog over it holds them back.
    readonly property bool shown: StackView.status === StackView.Active

    Shortcut {
        sequences: ["Ctrl+1"]
        enabled: home.shown
        onActivated: controller.switchTab(0)
    }
    Shortcut {
        sequences: ["Ctrl+2"]
        enabled: home.shown
        onActivated: controller.switchTab(1)
    }
    Shortcut {
        sequences: ["Ctrl+,"]
        enabled: home.shown
        onActivated: home.openSettings(false)
    }

    HomeController {
        id: controller

        ownDevice: home.ownDevice
        onCurrentTabChanged: pages.scrollTo(controller.currentTab, 300, Easing.OutCubic)
        onReceiveScreenRequested: (senderName, transferIds) => AppRoutes.push(
            home.StackView.view, receiveScreen, { senderName: senderName, transferIds: transferIds })
        onSendScreenRequested: (peer, files) => AppRoutes.push(
            home.StackView.view, sendScreen, { peer: peer, initialFiles: files })
        onGroupSendScreenRequested: (peers, files) => AppRoutes.push(
            home.StackView.view, sendScreen, { peers: peers, initialFiles: files })
        onSnackBarRequested: (text, durationMs) => snackBar.show(text, durationMs)
    }

    Component {
        id: receiveScreen

        ReceiveScreen {}
    }

    Component {
        id: sendScreen

        SendScreen {}
    }

    Component {
        id: settingsScreen

        SettingsScreen {}
    }

    // Opens the settings for this device as it is known now. From the troubleshooting dialog,
    // a restart that worked closes them again, and its message shows here.
    function openSettings(fromTroubleshooting: bool) {
        const device = controller.ownDevice
        const settings = AppRoutes.push(home.StackView.view, settingsScreen, {
            ip: device.ip, name: device.name, fromTroubleshooting: fromTroubleshooting
        }) as SettingsScreen
        settings.leftWithMessage.connect((title, detail, fill, durationMs) => snackBar.showHeard(
            title, detail, fill, durationMs, ""))
    }

    // Everything the drop overlay blurs.
    Item {
        id: content

        anchors.fill: parent

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: Theme.spacing.xxl
                Layout.rightMargin: Theme.spacing.mPlus
                Layout.topMargin: Theme.spacing.mPlus
                Layout.bottomMargin: Theme.spacing.xsPlus

                AppText {
                    Layout.fillWidth: true
                    text: "Wendrift"
                    style: Theme.appTitle
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                IconButton {
                    id: settingsButton

                    objectName: "settingsButton"
                    iconName: "settings"
                    iconSize: 22
                    description: qsTr("Settings")
                    onClicked: home.openSettings(false)

                    Binding {
                        target: settingsButton.contentItem
                        property: "outlined"
                        value: true
                    }
                }
            }

            PagedView {
                id: pages

                objectName: "tabPages"
                Layout.fillWidth: true
                Layout.fillHeight: true
                onSettled: index => controller.onPageChanged(index)

                // A page wholly out of view is hidden, which keeps its controls out of the Tab
                // chain and away from screen readers.
                ReceiveTab {
                    visible: Math.abs(pages.pageList.contentX - x) < pages.width
                    controller: controller
                }
                SendTab {
                    visible: Math.abs(pages.pageList.contentX - x) < pages.width
                    controller: controller
                    onNetworkSettingsRequested: home.openSettings(true)
                }
            }

            BottomPillBar {
                id: pillBar

                objectName: "pillBar"
                Layout.fillWidth: true
                Layout.leftMargin: Theme.spacing.xxl
                Layout.rightMargin: Theme.spacing.xxl
                Layout.bottomMargin: Theme.spacing.xxl
                currentTab: controller.currentTab
                onTabRequested: index => controller.switchTab(index)
            }
        }
    }

    AcceptDialog {
        objectName: "acceptDialog"
        request: controller.acceptDialog
    }

    SnackBar {
        id: snackBar
    }

    DropArea {
        objectName: "dropArea"
        anchors.fill: parent
        onEntered: drag => {
            drag.accepted = drag.hasUrls
            controller.isDragHovering = drag.hasUrls
        }
        onExited: controller.isDragHovering = false
        onDropped: drop => {
            drop.accept(Qt.CopyAction)
            controller.onGlobalDrop(drop.urls)
        }
    }

    DragDropOverlay {
        objectName: "dragDropOverlay"
        anchors.fill: parent
        backdrop: content
        isHovering: controller.isDragHovering
        opacity: controller.isDragHovering ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
        }
    }

    // The controller's first-drawing step runs once the window has shown this screen.
    Connections {
        target: home.Window.window
        enabled: !home.drawn

        function onFrameSwapped() {
            home.drawn = true
            controller.firstFrameDrawn()
        }
    }
}
