import QtQuick
import QtQuick.Layouts
import Wendrift

// A short message at the bottom of its parent for a few seconds; a newer message replaces
// the one shown. The ordinary kind spans the width at the bottom edge; the floating kind
// keeps clear of the edges with rounded corners. A message may also come as a title over a
// detail line on a colour of its own, with an action, staying until dismissed. Each message
// is also said to a screen reader as it shows.
Rectangle {
    id: bar

    property bool floating: false
    property string message: ""
    // The second line of a titled message; empty for the ordinary kind.
    property string detail: ""
    property color fill: Theme.snackBarFill
    // The colour of what is drawn on a fill of its own.
    readonly property color ink: Qt.colorEqual(fill, Theme.success) ? Theme.textOnSuccess
                                                                    : Theme.textOnBrand
    property string actionText: ""
    // How long the message shown stays; 0 until dismissed.
    property int durationMs: 0
    // Shown until the user closes it or takes the action.
    readonly property bool persistent: shown && !hideTimer.running

    signal actionTriggered()

    // Shows the text for that many milliseconds.
    function show(text: string, lasting: int) {
        showTitled(text, "", Theme.snackBarFill, lasting, "")
    }

    // Shows a title over a detail line on that colour, with an action when its text is not
    // empty; for that many milliseconds, or until dismissed when 0.
    function showTitled(title: string, detailText: string, colour: color, lasting: int,
                        action: string) {
        showHeard(title, detailText, colour, lasting, action)
        AppServices.announcer.say(detailText === "" ? title : title + ". " + detailText)
    }

    // Shows a titled message as showTitled does, without saying it again: one a screen
    // reader has heard already, carried over from a screen that closed.
    function showHeard(title: string, detailText: string, colour: color, lasting: int,
                       action: string) {
        message = title
        detail = detailText
        fill = colour
        actionText = action
        durationMs = lasting
        hideTimer.stop()
        if (lasting > 0) {
            hideTimer.interval = lasting
            hideTimer.start()
        }
        shown = true
    }

    function dismiss() {
        hideTimer.stop()
        shown = false
    }

    property bool shown: false

    objectName: "snackBar"
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.leftMargin: floating ? 16 : 0
    anchors.rightMargin: floating ? 16 : 0
    anchors.bottomMargin: floating ? 12 : 0
    implicitHeight: Math.max(content.implicitHeight + 28, 44)
    radius: floating ? 10 : 0
    color: fill
    opacity: shown ? 1 : 0
    visible: opacity > 0
    z: 100

    Accessible.role: Accessible.AlertMessage
    Accessible.name: detail === "" ? message : message + ". " + detail

    Behavior on opacity {
        NumberAnimation { duration: Theme.duration.fast }
    }

    RowLayout {
        id: content

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: Theme.spacing.l
        anchors.rightMargin: bar.persistent ? 4 : 16
        spacing: Theme.spacing.xs

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.xxs

            AppText {
                id: label

                objectName: "snackBarTitle"
                Layout.fillWidth: true
                text: bar.message
                style: bar.detail === "" ? Theme.snackBarText : Theme.snackBarTitle
                color: bar.detail === "" ? Theme.snackBarText.color : bar.ink
                wrapMode: Text.Wrap
            }
            AppText {
                objectName: "snackBarDetail"
                Layout.fillWidth: true
                visible: bar.detail !== ""
                text: bar.detail
                style: Theme.snackBarDetail
                color: bar.ink
                wrapMode: Text.Wrap
            }
        }
        TextButton {
            objectName: "snackBarAction"
            visible: bar.actionText !== ""
            text: bar.actionText
            textColor: bar.ink
            onClicked: {
                bar.dismiss()
                bar.actionTriggered()
            }
        }
        IconButton {
            objectName: "snackBarClose"
            visible: bar.persistent
            iconName: "close"
            iconSize: 18
            iconColor: bar.ink
            description: qsTr("Dismiss")
            onClicked: bar.dismiss()
        }
    }

    Timer {
        id: hideTimer

        onTriggered: bar.shown = false
    }
}
