pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// Page 0 of the home screen: this device's code, so that a sender picks the right device,
// and the incoming transfers under way; a waiting animation while there are none.
Item {
    id: tab

    required property HomeController controller

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 20
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            AppText {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                text: qsTr("Incoming Files")
                style: Theme.titleMedium
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            ColumnLayout {
                spacing: 2
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Your code") + " " + tab.controller.ownCode

                AppText {
                    Layout.alignment: Qt.AlignRight
                    text: qsTr("Your code")
                    style: Theme.codeLabel
                }
                Rectangle {
                    Layout.alignment: Qt.AlignRight
                    implicitWidth: code.implicitWidth + 20
                    implicitHeight: code.implicitHeight + 8
                    radius: 10
                    color: Theme.withAlpha(Theme.brand, 0.12)
                    border.color: Theme.withAlpha(Theme.brand, 0.30)
                    border.width: 1

                    AppText {
                        id: code

                        objectName: "ownCode"
                        anchors.centerIn: parent
                        text: tab.controller.ownCode
                        style: Theme.deviceCode
                    }
                }
            }
        }

        ListView {
            id: transfers

            objectName: "incomingList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            spacing: 10
            model: tab.controller.incomingTransfers
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Incoming transfers")

            ScrollBar.vertical: ScrollBar {}

            delegate: TransferCard {
                width: ListView.view.width
            }
        }

        ReceivePlaceholder {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: transfers.count === 0
        }
    }
}
