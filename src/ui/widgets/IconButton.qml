import QtQuick
import QtQuick.Controls
import Wendrift

// A round button that is only an icon; its tooltip is also its accessible name and
// description.
AppButton {
    id: control

    required property string iconName
    required property string description
    property int iconSize: 22
    property color iconColor: Theme.secondary

    flat: true
    implicitWidth: 44
    implicitHeight: 44
    padding: 0
    topInset: 0
    bottomInset: 0
    Accessible.name: description
    Accessible.description: description

    ToolTip.visible: (hovered || visualFocus) && description !== ""
    ToolTip.text: description
    ToolTip.delay: 600

    contentItem: Icon {
        name: control.iconName
        size: control.iconSize
        color: control.enabled ? control.iconColor : Theme.muted
    }
    background: Rectangle {
        radius: width / 2
        color: Theme.withAlpha(Theme.text, control.down ? 0.12 : control.hovered ? 0.06 : 0)

        FocusRing {
            shown: control.visualFocus
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
