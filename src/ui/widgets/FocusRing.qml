import QtQuick
import Wendrift

// The ring around a control that has keyboard focus; put it inside the control and bind
// `shown` to its visualFocus (or activeFocus for items that are not Controls).
Rectangle {
    property bool shown: false
    property real gap: 3

    anchors.fill: parent
    anchors.margins: -gap
    // Follows the corners of a rounded parent.
    readonly property real parentRadius: (parent as Rectangle)?.radius ?? 0

    radius: parentRadius + gap
    color: "transparent"
    border.color: Theme.brand
    border.width: 2
    visible: shown
}
