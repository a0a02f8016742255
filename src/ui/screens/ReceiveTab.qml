pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// Page 0 of the home screen: this device's code, so that a sender picks the right device,
// and the incoming transfers under way; a waiting animation while there are none. The code
// and the waiting text are in the Tab chain, where a screen reader user finds them.
Item {
    id: tab

    required property HomeController controller

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacing.xxl
        anchors.rightMargin: Theme.spacing.xxl
        anchors.topMargin: Theme.spacing.xl
        spacing: Theme.spacing.m

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.m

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
                id: codeGroup

                spacing: Theme.spacing.xxs
                activeFocusOnTab: true
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Your code %1").arg(tab.controller.ownCode)
                Accessible.focusable: true

                AppText {
                    Layout.alignment: Qt.AlignRight
                    text: qsTr("Your code")
                    style: Theme.codeLabel
                    Accessible.ignored: true
                }
                Rectangle {
                    Layout.alignment: Qt.AlignRight
                    implicitWidth: code.implicitWidth + 20
                    implicitHeight: code.implicitHeight + 8
                    radius: Theme.radius.sPlus
                    color: Theme.withAlpha(Theme.brand, Theme.alpha.tint)
                    border.color: Theme.withAlpha(Theme.brand, Theme.alpha.outline)
                    border.width: 1

                    AppText {
                        id: code

                        objectName: "ownCode"
                        anchors.centerIn: parent
                        text: tab.controller.ownCode
                        style: Theme.deviceCode
                        Accessible.ignored: true
                    }

                    FocusRing {
                        shown: codeGroup.activeFocus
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
            spacing: Theme.spacing.sPlus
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
