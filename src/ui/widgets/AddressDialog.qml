import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// Sends to a device that discovery does not list, by the address it is reached at. The
// text is checked when sent: a bad one shows why under the field and opens nothing. The
// field takes the keyboard focus as the dialog opens, Enter sends and Escape closes; the
// focus goes back where it was once it closes. A screen reader hears the dialog by its
// title, then the field.
Dialog {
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
    topPadding: Theme.spacing.xxl
    title: qsTr("Send to address")
    // The title is drawn in the content, over the text it belongs to.
    header: Item {}
    footer: Item {}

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

        AppText {
            Layout.fillWidth: true
            text: dialog.title
            style: Theme.dialogTitle
            wrapMode: Text.Wrap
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
            // A screen reader hears the placeholder as the field's description: it says the
            // address is an example there, and only the address is drawn, in its place.
            placeholderText: qsTr("For example %1").arg(example.text)
            placeholderTextColor: "transparent"
            color: Theme.text
            font: Theme.bodyLarge.font
            inputMethodHints: Qt.ImhPreferNumbers | Qt.ImhNoPredictiveText
            leftPadding: Theme.spacing.mPlus
            rightPadding: Theme.spacing.mPlus
            topPadding: Theme.spacing.m
            bottomPadding: Theme.spacing.m
            Accessible.name: qsTr("Device address")
            Accessible.description: error.text !== "" ? error.text : placeholderText
            background: Rectangle {
                radius: Theme.fieldRadius
                color: Theme.fieldFill
                border.color: error.text !== "" ? Theme.danger
                                                : field.activeFocus ? Theme.brand : "transparent"
                border.width: Theme.fieldFocusedBorderWidth
            }
            onTextEdited: error.text = ""
            onAccepted: dialog.submit()

            AppText {
                id: example

                x: field.leftPadding
                y: field.topPadding
                width: field.width - field.leftPadding - field.rightPadding
                height: field.height - field.topPadding - field.bottomPadding
                visible: field.length === 0 && field.preeditText === ""
                text: "192.168.1.20"
                style: Theme.bodyLarge
                color: Theme.muted
                verticalAlignment: field.verticalAlignment
                elide: Text.ElideRight
                Accessible.ignored: true
            }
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
