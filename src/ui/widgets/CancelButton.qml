import QtQuick
import Wendrift

// Cancels a running send. While the cancel is being asked about it reads "Cancelling…" and
// ignores taps.
AppButton {
    id: control

    property bool isCancelling: false

    signal cancelRequested()

    readonly property color tint: isCancelling ? Theme.border : Theme.danger

    text: isCancelling ? qsTr("Cancelling…") : qsTr("Cancel Transfer")
    implicitHeight: 52
    topInset: 0
    bottomInset: 0
    onClicked: {
        if (!isCancelling)
            cancelRequested()
    }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: Theme.spacing.s

            Spinner {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.isCancelling
                width: 16
                height: 16
                color: Theme.danger
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: !control.isCancelling
                name: "cancel"
                size: 18
                color: Theme.danger
            }
            AppText {
                objectName: "cancelButtonLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                style: Theme.pillButtonLabel
                color: control.isCancelling ? Theme.muted : Theme.danger
            }
        }
    }
    background: Rectangle {
        radius: height / 2
        color: control.isCancelling
               ? Theme.border
               : Theme.withAlpha(Theme.danger, Theme.alpha.tint
                                 + (control.down ? Theme.alpha.pressed
                                                 : control.hovered ? Theme.alpha.hovered : 0))
        border.color: control.isCancelling ? Theme.border
                                           : Theme.withAlpha(Theme.danger, Theme.alpha.strongOutline)
        border.width: 1

        FocusRing {
            shown: control.visualFocus
        }
    }

    HoverHandler {
        enabled: !control.isCancelling
        cursorShape: Qt.PointingHandCursor
    }
}
