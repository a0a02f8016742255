import QtQuick
import Wendrift

// The theme's text button: a label without a fill, brand by default.
AppButton {
    id: control

    property color textColor: Theme.brand
    property TextStyle labelStyle: Theme.textButtonLabel
    // A Material icon before the label, by its ligature name; none when empty.
    property string iconName: ""

    flat: true
    topInset: 0
    bottomInset: 0
    leftPadding: Theme.spacing.m
    rightPadding: Theme.spacing.m
    topPadding: Theme.spacing.s
    bottomPadding: Theme.spacing.s

    contentItem: Row {
        spacing: Theme.spacing.xsPlus

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.iconName !== ""
            name: control.iconName
            size: 14
            color: control.textColor
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            style: control.labelStyle
            color: control.textColor
        }
    }
    background: Rectangle {
        radius: Theme.radius.s
        color: Theme.withAlpha(control.textColor, control.down ? 0.16 : control.hovered ? 0.08 : 0)

        FocusRing {
            shown: control.visualFocus
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
