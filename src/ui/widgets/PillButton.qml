import QtQuick
import Wendrift

// A full-width, pill-shaped button in one colour on its own tint: an icon and a label.
AppButton {
    id: control

    required property color tint
    required property string iconName
    property bool outlinedIcon: false
    property int iconSize: 20
    property real fillOpacity: Theme.alpha.tint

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
                outlined: control.outlinedIcon
                size: control.iconSize
                color: control.tint
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                style: Theme.pillButtonLabel
                color: control.tint
            }
        }
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.withAlpha(control.tint, control.fillOpacity
                               + (control.down ? Theme.alpha.pressed
                                               : control.hovered ? Theme.alpha.hovered : 0))
        border.color: Theme.withAlpha(control.tint, Theme.alpha.strongOutline)
        border.width: 1

        FocusRing {
            shown: control.visualFocus
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
