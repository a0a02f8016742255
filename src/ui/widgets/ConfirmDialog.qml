import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// A question before a destructive or interrupting action. The confirming button comes
// second, in the danger colour, and takes the keyboard focus as the dialog opens, so Enter
// confirms, unless the action cannot be undone: then the declining one does. Closing the
// dialog any other way (a tap outside, Escape) answers no. The focus goes back where it was
// once it closes. A screen reader hears the title, then the focused button with the message.
Dialog {
    id: dialog

    required property string message
    required property string declineText
    required property string confirmText
    // Whether Enter confirms as the dialog opens; false where nothing could undo the action.
    property bool confirmsByDefault: true
    property alias declineColor: declineButton.textColor
    property alias confirmLabelStyle: confirmButton.labelStyle

    signal confirmed()

    anchors.centerIn: Overlay.overlay
    width: Math.min(400, (parent ? parent.width : 400) - 48)
    modal: true
    Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.spacing.xxl

    background: Rectangle {
        radius: Theme.radius.xl
        color: Theme.surface
    }
    header: AppText {
        leftPadding: Theme.spacing.xxl
        rightPadding: Theme.spacing.xxl
        topPadding: Theme.spacing.xxl
        text: dialog.title
        style: Theme.dialogTitle
        wrapMode: Text.Wrap
    }
    contentItem: AppText {
        text: dialog.message
        style: Theme.bodyMedium
        wrapMode: Text.Wrap
    }
    footer: RowLayout {
        spacing: Theme.spacing.s

        Item {
            Layout.fillWidth: true
        }
        TextButton {
            id: declineButton

            objectName: "declineButton"
            Layout.bottomMargin: Theme.spacing.l
            text: dialog.declineText
            Accessible.description: dialog.confirmsByDefault ? "" : dialog.message
            onClicked: dialog.close()
        }
        TextButton {
            id: confirmButton

            objectName: "confirmButton"
            Layout.rightMargin: Theme.spacing.l
            Layout.bottomMargin: Theme.spacing.l
            text: dialog.confirmText
            Accessible.description: dialog.confirmsByDefault ? dialog.message : ""
            textColor: Theme.danger
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
    }

    onOpened: (confirmsByDefault ? confirmButton : declineButton).forceActiveFocus()

    FocusKeeper {
        popup: dialog
    }
}
