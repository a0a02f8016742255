import QtQuick
import Wendrift

// The send screen's bottom button while files are chosen: filled with the text colour and
// lettered in the page's, or greyed out while there is nothing to send.
AppButton {
    id: control

    readonly property color contentColor: enabled ? Theme.background : Theme.muted

    implicitHeight: 52
    topInset: 0
    bottomInset: 0

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: Theme.spacing.s

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "send"
                size: 18
                color: control.contentColor

                Behavior on color {
                    ColorAnimation { duration: Theme.duration.medium }
                }
            }
            AppText {
                objectName: "sendButtonLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                style: Theme.pillButtonLabel
                color: control.contentColor

                Behavior on color {
                    ColorAnimation { duration: Theme.duration.medium }
                }
            }
        }
    }
    background: Rectangle {
        radius: height / 2
        color: control.enabled ? (control.down ? Qt.darker(Theme.text, 1.2) : Theme.text) : Theme.border

        Behavior on color {
            ColorAnimation { duration: Theme.duration.medium }
        }

        FocusRing {
            shown: control.visualFocus
        }
    }

    HoverHandler {
        enabled: control.enabled
        cursorShape: Qt.PointingHandCursor
    }
}
