pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// The settings' Devices section: what receiving does with requests from each device seen
// (Ask, Accept automatically, Block), the size up to which a trusted device's files are taken
// without a question, and a way to forget a device. It says plainly that a device's id can be
// copied, so trusting it is a convenience. Everything a device announced is plain text.
ColumnLayout {
    id: section

    objectName: "devicesSection"
    spacing: Theme.spacing.m

    // A choice drawn with the theme's texts: a panel with the current text and an arrow.
    component ChoiceBox: ComboBox {
        id: box

        implicitHeight: 40
        font.family: Theme.fontFamily
        contentItem: AppText {
            leftPadding: box.mirrored ? 0 : Theme.spacing.m
            rightPadding: box.mirrored ? Theme.spacing.m : 0
            text: box.displayText
            style: Theme.labelLarge
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        indicator: Icon {
            x: box.mirrored ? Theme.spacing.s : box.width - width - Theme.spacing.s
            anchors.verticalCenter: parent.verticalCenter
            name: "expand_more"
            size: 20
            color: Theme.secondary
        }
        background: Rectangle {
            radius: Theme.radius.s
            color: Theme.background
            border.color: Theme.border
            border.width: 1

            FocusRing {
                shown: box.visualFocus
            }
        }
        delegate: choiceDelegate

        Component {
            id: choiceDelegate

            ItemDelegate {
                id: choice

                required property int index
                required property string modelData

                width: ListView.view ? ListView.view.width : implicitWidth
                highlighted: box.highlightedIndex === choice.index
                contentItem: AppText {
                    text: choice.modelData
                    style: Theme.bodyLarge
                }
            }
        }
    }

    DevicesController {
        id: controller
    }

    AppText {
        objectName: "devicesCaveat"
        Layout.fillWidth: true
        text: qsTr("A device is known by the id it announces, which anyone on your network can copy: accepting automatically is a convenience, not a safeguard.")
        style: Theme.bodyMedium
        wrapMode: Text.Wrap
        activeFocusOnTab: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text

        FocusRing {
            shown: parent.activeFocus
        }
    }

    Card {
        Layout.fillWidth: true
        implicitHeight: limitRow.implicitHeight + 2 * Theme.spacing.m

        RowLayout {
            id: limitRow

            anchors.fill: parent
            anchors.margins: Theme.spacing.m
            spacing: Theme.spacing.m

            AppText {
                Layout.fillWidth: true
                text: qsTr("Accept automatically up to")
                style: Theme.labelLarge
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            ChoiceBox {
                objectName: "limitChoice"
                Layout.preferredWidth: 120
                model: controller.limitChoices
                currentIndex: controller.limitIndex
                onActivated: index => controller.limitIndex = index
                Accessible.name: qsTr("Accept automatically up to")
            }
        }
    }

    AppText {
        objectName: "noDevices"
        Layout.fillWidth: true
        visible: controller.devices !== null && controller.devices.count === 0
        text: qsTr("No devices seen yet. A device appears here once this one hears it on the network.")
        style: Theme.bodyMedium
        wrapMode: Text.Wrap
        activeFocusOnTab: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text

        FocusRing {
            shown: parent.activeFocus
        }
    }

    Repeater {
        id: rows

        objectName: "deviceRows"
        model: controller.devices

        delegate: Card {
            id: row

            required property string deviceId
            required property string name
            required property string code
            required property string lastSeen
            required property int policy

            objectName: "deviceRow"
            Layout.fillWidth: true
            implicitHeight: rowContent.implicitHeight + 2 * Theme.spacing.m

            ColumnLayout {
                id: rowContent

                anchors.fill: parent
                anchors.margins: Theme.spacing.m
                spacing: Theme.spacing.xs

                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacing.s

                    AppText {
                        Layout.fillWidth: true
                        text: row.name
                        textFormat: Text.PlainText
                        style: Theme.tileTitle
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    AppText {
                        visible: row.code !== ""
                        text: row.code
                        style: Theme.tileCode
                        // Without the tile's tint behind it the brand reads too faintly.
                        color: Theme.brandText
                    }
                }
                AppText {
                    Layout.fillWidth: true
                    text: row.lastSeen
                    style: Theme.bodyMedium
                    elide: Text.ElideRight
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacing.xs
                    spacing: Theme.spacing.s

                    ChoiceBox {
                        objectName: "policyChoice"
                        Layout.fillWidth: true
                        model: [qsTr("Ask"), qsTr("Accept automatically"), qsTr("Block")]
                        currentIndex: row.policy
                        onActivated: index => controller.setPolicy(row.deviceId, index)
                        Accessible.name: Texts.fill(qsTr("Requests from %1, %2"), [row.name, row.lastSeen])
                    }
                    IconButton {
                        objectName: "forgetButton"
                        iconName: "delete_outline"
                        description: qsTr("Forget %1").arg(row.name)
                        onClicked: controller.forget(row.deviceId)
                    }
                }
            }
        }
    }
}
