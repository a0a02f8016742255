import QtQuick
import Wendrift

// A feature of the product in a small pill: its icon and label in its colour, on a tint
// of that colour.
Rectangle {
    id: pill

    required property string label
    required property string iconName
    required property color colour

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 28
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Theme.withAlpha(colour, Theme.alpha.subtle)
    border.width: 1
    border.color: Theme.withAlpha(colour, Theme.alpha.outline)
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Row {
        id: row

        anchors.centerIn: parent
        spacing: Theme.spacing.xsPlus

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: pill.iconName
            size: 14
            color: pill.colour
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.label
            style: Theme.pillLabel
            color: pill.colour
        }
    }
}
