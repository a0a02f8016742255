import QtQuick
import Wendrift

// A short message at the bottom of its parent for a few seconds; a newer message replaces
// the one shown. The ordinary kind spans the width at the bottom edge; the floating kind
// keeps clear of the edges with rounded corners.
Rectangle {
    id: bar

    property bool floating: false
    property string message: ""

    // Shows the text for that many milliseconds.
    function show(text: string, durationMs: int) {
        message = text
        hideTimer.interval = durationMs
        hideTimer.restart()
        shown = true
    }

    property bool shown: false

    objectName: "snackBar"
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.leftMargin: floating ? 16 : 0
    anchors.rightMargin: floating ? 16 : 0
    anchors.bottomMargin: floating ? 12 : 0
    implicitHeight: label.implicitHeight + 28
    radius: floating ? 10 : 0
    color: Theme.snackBarFill
    opacity: shown ? 1 : 0
    visible: opacity > 0
    z: 100

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    Behavior on opacity {
        NumberAnimation { duration: 150 }
    }

    AppText {
        id: label

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        text: bar.message
        style: Theme.snackBarText
        wrapMode: Text.Wrap
    }

    Timer {
        id: hideTimer

        onTriggered: bar.shown = false
    }
}
