import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// One of the theme choices: its icon and label, and a check mark while it is the one in
// force. Tapping it, Space or Enter chooses it, even when it is chosen already. A radio
// button to a screen reader, checked while selected; the settings decide which is, so a
// press does not check it by itself.
RadioButton {
    id: tile

    required property string iconName
    required property bool selected

    checkable: false
    checked: selected
    focusPolicy: Qt.StrongFocus
    implicitHeight: 60
    topInset: 0
    bottomInset: 0
    indicator: null
    // Also makes Qt expose the tile to a screen reader at all.
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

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
    verticalPadding: Theme.spacing.m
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
