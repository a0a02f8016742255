import QtQuick
import QtQuick.Controls
import Wendrift

// The send screen's bottom button while files are chosen: filled with the text colour and
// lettered in the page's, or greyed out while there is nothing to send.
Button {
    id: control

    readonly property color contentColor: enabled ? Theme.background : Theme.muted

    implicitHeight: 52
    topInset: 0
    bottomInset: 0
    Accessible.name: text

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "send"
                size: 18
                color: control.contentColor

                Behavior on color {
                    ColorAnimation { duration: 200 }
                }
            }
            AppText {
                objectName: "sendButtonLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                style: Theme.pillButtonLabel
                color: control.contentColor

                Behavior on color {
                    ColorAnimation { duration: 200 }
                }
            }
        }
    }
    background: Rectangle {
        radius: height / 2
        color: control.enabled ? (control.down ? Qt.darker(Theme.text, 1.2) : Theme.text) : Theme.border
        border.color: Theme.brand
        border.width: control.visualFocus ? 2 : 0

        Behavior on color {
            ColorAnimation { duration: 200 }
        }
    }

    HoverHandler {
        enabled: control.enabled
        cursorShape: Qt.PointingHandCursor
    }
}
