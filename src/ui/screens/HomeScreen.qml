pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// The main screen: the title row, the Receive and Send tabs side by side in a paged view,
// and the pill bar that switches between them. The shown tab is this device's receiving
// mode; HomeController keeps that rule.
Rectangle {
    id: home

    // This device's record as the start built it.
    property deviceRecord ownDevice
    property bool drawn: false

    objectName: "homeScreen"
    color: Theme.background

    HomeController {
        id: controller

        services: AppServices
        ownDevice: home.ownDevice
        onCurrentTabChanged: pages.scrollTo(controller.currentTab, 300, Easing.OutCubic)
        onReceiveScreenRequested: (senderName, transferIds) => AppRoutes.push(
            home.StackView.view, receiveScreen, { senderName: senderName, transferIds: transferIds })
    }

    Component {
        id: receiveScreen

        ReceiveScreen {}
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 20
            Layout.bottomMargin: 12
            text: "Wendrift"
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.weight: Font.ExtraBold
            font.letterSpacing: -0.5
        }

        PagedView {
            id: pages

            objectName: "tabPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onSettled: index => controller.onPageChanged(index)

            ReceiveTab {
                controller: controller
            }
            SendTab {}
        }

        BottomPillBar {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 24
            currentTab: controller.currentTab
            onTabRequested: index => controller.switchTab(index)
        }
    }

    AcceptDialog {
        objectName: "acceptDialog"
        request: controller.acceptDialog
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
