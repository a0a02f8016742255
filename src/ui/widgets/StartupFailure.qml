import QtQuick
import QtQuick.Layouts
import Wendrift

// What the splash shows when the start failed: what is missing, and the ways on; when the
// background receiver holds the ports, stopping it is the first of them. Drawn in the fixed
// dark colours of the splash. Showing, it takes the keyboard to the first way on, so that a
// screen reader reads the failure out.
Rectangle {
    id: panel

    required property string message
    property bool offersStopReceiver: false

    signal retryRequested()
    signal continueRequested()
    signal stopReceiverRequested()

    implicitHeight: content.implicitHeight + 40
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title.text + ". " + panel.message
    onVisibleChanged: {
        if (!visible)
            return
        if (offersStopReceiver)
            stopReceiver.forceActiveFocus()
        else
            retry.forceActiveFocus()
    }
    radius: Theme.cardRadius
    color: Theme.dark.surface
    border.width: 1
    border.color: Theme.dark.border

    ColumnLayout {
        id: content

        anchors.fill: parent
        anchors.margins: Theme.spacing.xl
        spacing: Theme.spacing.s

        AppText {
            id: title

            Layout.fillWidth: true
            text: qsTr("Wendrift could not fully start")
            style: Theme.titleMedium
            color: Theme.dark.text
            wrapMode: Text.Wrap
        }
        AppText {
            Layout.fillWidth: true
            text: panel.message
            style: Theme.bodyMedium
            color: Theme.dark.secondary
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: Theme.spacing.s
            spacing: Theme.spacing.s

            TextButton {
                text: qsTr("Continue anyway")
                textColor: Theme.brandTextDark
                onClicked: panel.continueRequested()
            }
            FilledButton {
                id: retry

                visible: !panel.offersStopReceiver
                text: qsTr("Retry")
                onClicked: panel.retryRequested()
            }
        }
        FilledButton {
            id: stopReceiver

            objectName: "stopBackgroundReceiver"
            Layout.alignment: Qt.AlignRight
            visible: panel.offersStopReceiver
            text: qsTr("Stop Background Receiver")
            onClicked: panel.stopReceiverRequested()
        }
    }
}
