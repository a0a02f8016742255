import QtQuick
import QtQuick.Layouts
import Wendrift

// One of the theme choices: its icon and label, and a check mark while it is the one in
// force. Tapping it chooses it, even when it is chosen already.
AppButton {
    id: tile

    required property string iconName
    required property bool selected

    implicitHeight: 60
    topInset: 0
    bottomInset: 0
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: selected

    background: Rectangle {
        radius: Theme.cardRadius
        color: tile.down ? Theme.withAlpha(Theme.text, Theme.alpha.faint) : Theme.surface
        border.color: tile.selected ? Theme.text : Theme.border
        border.width: tile.selected ? 1.5 : 1

        FocusRing {
            shown: tile.visualFocus
        }

        Behavior on color {
            ColorAnimation { duration: Theme.duration.medium }
        }
        Behavior on border.color {
            ColorAnimation { duration: Theme.duration.medium }
        }
    }
    leftPadding: Theme.spacing.l
    rightPadding: Theme.spacing.l
    contentItem: RowLayout {
        spacing: Theme.spacing.mPlus

        Icon {
            name: tile.iconName
            size: 22
            color: tile.selected ? Theme.text : Theme.secondary
        }
        AppText {
            Layout.fillWidth: true
            text: tile.text
            style: tile.selected ? Theme.themeTileLabelSelected : Theme.themeTileLabel
            elide: Text.ElideRight
        }
        Icon {
            objectName: "themeTileCheck"
            visible: tile.selected
            name: "check"
            size: 20
            color: Theme.text
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
