import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// One of the theme choices: its icon and label, and a check mark while it is the one in
// force. Tapping it chooses it, even when it is chosen already.
AbstractButton {
    id: tile

    required property string iconName
    required property bool selected

    implicitHeight: 60
    focusPolicy: Qt.StrongFocus
    checkable: false
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected

    background: Rectangle {
        radius: Theme.cardRadius
        color: tile.down ? Theme.withAlpha(Theme.text, 0.06) : Theme.surface
        border.color: tile.visualFocus ? Theme.brand : tile.selected ? Theme.text : Theme.border
        border.width: tile.visualFocus ? 2 : tile.selected ? 1.5 : 1

        Behavior on color {
            ColorAnimation { duration: 200 }
        }
        Behavior on border.color {
            ColorAnimation { duration: 200 }
        }
    }
    leftPadding: 16
    rightPadding: 16
    contentItem: RowLayout {
        spacing: 14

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
            name: "check_circle"
            size: 20
            color: Theme.text
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
