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
        anchors.margins: Theme.spacing.l
        spacing: Theme.spacing.m

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.xsPlus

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
                Accessible.name: qsTr("Device Name: %1").arg(text)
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
                leftPadding: Theme.spacing.m
                rightPadding: Theme.spacing.m
                topPadding: Theme.spacing.s
                bottomPadding: Theme.spacing.s
                Accessible.name: qsTr("Device Name")
                background: Rectangle {
                    radius: Theme.radius.sPlus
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
            leftPadding: Theme.spacing.mPlus
            rightPadding: Theme.spacing.mPlus
            topPadding: 7
            bottomPadding: 7
            topInset: 0
            bottomInset: 0
            Accessible.name: saving ? qsTr("Save device name") : qsTr("Edit device name")
            onClicked: saving ? card.save() : card.controller.editName()

            contentItem: Row {
                spacing: Theme.spacing.xsPlus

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
                radius: Theme.radius.xl
                color: pill.saving ? (pill.down ? Qt.darker(Theme.brand, 1.15) : Theme.brand)
                                   : (pill.down ? Theme.withAlpha(Theme.text, Theme.alpha.pressed)
                                                : Theme.background)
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
