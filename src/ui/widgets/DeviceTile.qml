import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// One nearby device in the Send tab's list: its platform icon, its name, its code, a check
// mark, and a mark when this device blocks its requests (sending to it stays possible). The
// whole tile is a button (Enter when it has the keyboard focus); Space, or a tap on the mark,
// checks the device for a send to several at once.
AbstractButton {
    id: tile

    required property string name
    required property string code
    required property string iconName
    required property bool blocked

    // The mark was tapped, or Space pressed: check or uncheck the device.
    signal checkToggled()

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: Theme.spacing.l
    rightPadding: Theme.spacing.mPlus
    topPadding: Theme.spacing.mPlus
    bottomPadding: Theme.spacing.mPlus
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: blocked ? Texts.fill(qsTr("%1, %2, blocked"), [name, code]) : name + ", " + code
    Accessible.description: qsTr("Space checks it to send to several devices")
    Accessible.checkable: true
    Accessible.checked: checked

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: event => {
        if (!event.isAutoRepeat)
            checkToggled()
        event.accepted = true
    }

    contentItem: RowLayout {
        spacing: Theme.spacing.m

        Icon {
            name: tile.iconName
            size: 18
            color: Theme.secondary
        }
        AppText {
            objectName: "tileName"
            Layout.fillWidth: true
            text: tile.name
            style: Theme.tileTitle
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        RowLayout {
            objectName: "blockedMark"
            visible: tile.blocked
            spacing: Theme.spacing.xxs

            Icon {
                name: "block"
                size: 12
                color: Theme.dangerText
            }
            AppText {
                text: qsTr("Blocked")
                style: Theme.blockedMark
            }
        }
        Control {
            leftPadding: Theme.spacing.xsPlus
            rightPadding: Theme.spacing.xsPlus
            topPadding: Theme.spacing.xxs
            bottomPadding: Theme.spacing.xxs
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            contentItem: AppText {
                text: tile.code
                style: Theme.tileCode
            }
            background: Rectangle {
                radius: Theme.radius.s
                color: Theme.withAlpha(Theme.brand, Theme.alpha.subtle)
            }
        }
        // Checked by a tap here, or by Space on the tile: no control of its own to Tab to.
        Icon {
            objectName: "tileCheck"
            name: tile.checked ? "check_circle" : "radio_button_unchecked"
            size: 20
            color: tile.checked ? Theme.brand : Theme.muted

            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                onClicked: tile.checkToggled()
            }
        }
        Icon {
            name: "chevron_right"
            size: 12
            color: Theme.muted
        }
    }
    background: Rectangle {
        radius: Theme.radius.mPlus
        color: tile.down ? Qt.darker(Theme.surface, Theme.isDark ? 0.8 : 1.04)
                         : tile.hovered ? Qt.darker(Theme.surface, Theme.isDark ? 0.88 : 1.02)
                                        : Theme.surface
        border.color: Theme.border
        border.width: 1

        FocusRing {
            shown: tile.visualFocus
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
