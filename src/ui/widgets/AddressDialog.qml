import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// Sends to a device that discovery does not list, by the address it is reached at. The
// text is checked when sent: a bad one shows why under the field and opens nothing. The
// field takes the keyboard focus as the dialog opens, Enter sends and Escape closes; the
// focus goes back where it was once it closes.
Popup {
    id: dialog

    required property SendTabController controller

    // A good address was sent: the device to send to.
    signal addressChosen(deviceRecord peer)

    function submit() {
        error.text = controller.addressError(field.text)
        if (error.text !== "") {
            field.forceActiveFocus()
            AppServices.announcer.say(error.text)
            return
        }
        const peer = controller.addressTarget(field.text)
        close()
        addressChosen(peer)
    }

    parent: Overlay.overlay
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (parent ? parent.width : 420) - 48)
    modal: true
    Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.spacing.xxl

    onAboutToShow: {
        field.text = ""
        error.text = ""
    }
    onOpened: field.forceActiveFocus()

    FocusKeeper {
        popup: dialog
    }

    background: Rectangle {
        radius: Theme.radius.xl
        color: Theme.surface
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Accessible.role: Accessible.Dialog
        Accessible.name: title.text

        AppText {
            id: title

            Layout.fillWidth: true
            text: qsTr("Send to address")
            style: Theme.dialogTitle
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        AppText {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.s
            text: qsTr("For a device on your network that is not listed: its IPv4 address, and a port if it uses another one.")
            style: Theme.bodyMedium
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TextField {
            id: field

            objectName: "addressField"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.l
            placeholderText: "192.168.1.20"
            placeholderTextColor: Theme.muted
            color: Theme.text
            font: Theme.bodyLarge.font
            inputMethodHints: Qt.ImhPreferNumbers | Qt.ImhNoPredictiveText
            leftPadding: Theme.spacing.mPlus
            rightPadding: Theme.spacing.mPlus
            topPadding: Theme.spacing.m
            bottomPadding: Theme.spacing.m
            Accessible.name: qsTr("Device address")
            Accessible.description: error.text
            background: Rectangle {
                radius: Theme.fieldRadius
                color: Theme.fieldFill
                border.color: error.text !== "" ? Theme.danger
                                                : field.activeFocus ? Theme.brand : "transparent"
                border.width: Theme.fieldFocusedBorderWidth
            }
            onTextEdited: error.text = ""
            onAccepted: dialog.submit()
        }
        AppText {
            id: error

            objectName: "addressError"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.xsPlus
            visible: text !== ""
            style: Theme.fieldError
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.xl
            spacing: Theme.spacing.s

            Item {
                Layout.fillWidth: true
            }
            TextButton {
                objectName: "addressCancel"
                text: qsTr("Cancel")
                textColor: Theme.secondary
                onClicked: dialog.close()
            }
            FilledButton {
                objectName: "addressSend"
                text: qsTr("Send")
                onClicked: dialog.submit()
            }
        }
    }
}
