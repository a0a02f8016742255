pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// This device's name: shown with an "Edit" pill, or edited in a field with a "Save" pill.
// Enter saves too; once saved, the keyboard goes back to the pill.
Card {
    id: card

    required property SettingsController controller

    implicitHeight: row.implicitHeight + 32

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            AppText {
                Layout.fillWidth: true
                text: qsTr("Device Name")
                style: Theme.titleMedium
                elide: Text.ElideRight
            }
            AppText {
                objectName: "deviceNameValue"
                Layout.fillWidth: true
                visible: !card.controller.editingName
                text: card.controller.deviceName
                style: Theme.deviceNameValue
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Device Name") + ": " + text
            }
            TextField {
                id: field

                objectName: "deviceNameField"
                Layout.fillWidth: true
                visible: card.controller.editingName
                text: card.controller.nameDraft
                placeholderText: qsTr("Enter device name")
                placeholderTextColor: Theme.nameFieldHint.color
                color: Theme.nameField.color
                font: Theme.nameField.font
                leftPadding: 12
                rightPadding: 12
                topPadding: 8
                bottomPadding: 8
                Accessible.name: qsTr("Device Name")
                background: Rectangle {
                    radius: 10
                    color: Theme.background
                    border.color: field.activeFocus ? Theme.brand : Theme.border
                    border.width: field.activeFocus ? Theme.fieldFocusedBorderWidth : 1
                }
                onTextEdited: card.controller.nameDraft = text
                onAccepted: card.save()
                onVisibleChanged: if (visible) forceActiveFocus()
            }
        }
        AppButton {
            id: pill

            readonly property bool saving: card.controller.editingName

            objectName: "deviceNamePill"
            Layout.alignment: Qt.AlignVCenter
            text: saving ? qsTr("Save") : qsTr("Edit")
            leftPadding: 14
            rightPadding: 14
            topPadding: 7
            bottomPadding: 7
            topInset: 0
            bottomInset: 0
            Accessible.name: saving ? qsTr("Save device name") : qsTr("Edit device name")
            onClicked: saving ? card.save() : card.controller.editName()

            contentItem: Row {
                spacing: 6

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !pill.saving
                    name: "edit"
                    size: 15
                    color: Theme.secondary
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: pill.text
                    style: pill.saving ? Theme.filledButtonLabel : Theme.titleSmall
                }
            }
            background: Rectangle {
                radius: 20
                color: pill.saving ? (pill.down ? Qt.darker(Theme.brand, 1.15) : Theme.brand)
                                   : (pill.down ? Theme.withAlpha(Theme.text, 0.08) : Theme.background)
                border.color: pill.saving ? Theme.brand : Theme.border
                border.width: 1

                FocusRing {
                    shown: pill.visualFocus
                }
            }

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }

    function save() {
        card.controller.saveName()
        pill.forceActiveFocus()
    }
}
