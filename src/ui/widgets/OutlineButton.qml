import QtQuick
import Wendrift

// A full-width rounded panel with a centred icon and label, in the secondary colour or, for
// something that undoes a choice, in danger.
AppButton {
    id: control

    required property string iconName
    property bool destructive: false
    readonly property color tint: destructive ? Theme.danger : Theme.secondary

    implicitHeight: 52
    topInset: 0
    bottomInset: 0

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: Theme.spacing.s

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: control.iconName
                size: 20
                color: control.tint
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                style: Theme.outlineButtonLabel
                color: control.tint
            }
        }
    }
    background: Rectangle {
        radius: Theme.cardRadius
        color: control.down ? Theme.withAlpha(control.tint, Theme.alpha.subtle)
                            : control.hovered ? Theme.withAlpha(control.tint, 0.05) : Theme.surface
        border.color: Theme.border
        border.width: 1

        FocusRing {
            shown: control.visualFocus
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
