import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// A setting that is on or off: its label, a note under it and a switch. Tapping it, Space
// or Enter asks for the other state; the settings decide, so a press does not flip it by
// itself.
Switch {
    id: tile

    required property bool on
    property string note

    checkable: false
    checked: on
    focusPolicy: Qt.StrongFocus
    topInset: 0
    bottomInset: 0
    Accessible.name: text
    Accessible.description: note
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: Theme.cardRadius
        color: tile.down ? Theme.withAlpha(Theme.text, Theme.alpha.faint) : Theme.surface
        border.color: Theme.border
        border.width: 1

        FocusRing {
            shown: tile.visualFocus
        }
    }
    leftPadding: Theme.spacing.l
    rightPadding: Theme.spacing.l
    verticalPadding: Theme.spacing.m
    indicator: null
    contentItem: RowLayout {
        spacing: Theme.spacing.mPlus

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.xxs

            AppText {
                Layout.fillWidth: true
                text: tile.text
                style: Theme.titleMedium
                wrapMode: Text.Wrap
            }
            AppText {
                objectName: "switchNote"
                Layout.fillWidth: true
                visible: tile.note !== ""
                text: tile.note
                style: Theme.cardDetail
                wrapMode: Text.Wrap
            }
        }
        Rectangle {
            objectName: "switchTrack"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 44
            implicitHeight: 24
            radius: height / 2
            color: tile.on ? Theme.brand : Theme.withAlpha(Theme.text, Theme.alpha.faint)
            border.color: tile.on ? Theme.brand : Theme.border

            Rectangle {
                // "On" lies at the end of the reading direction.
                x: tile.on !== LayoutMirroring.enabled ? parent.width - width - 3 : 3
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                radius: 9
                color: tile.on ? Theme.textOnBrand : Theme.secondary

                Behavior on x {
                    NumberAnimation { duration: Theme.duration.medium }
                }
            }
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
