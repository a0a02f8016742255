pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// Sends files to one peer, or to several at once: the files are chosen in the picker view
// (the file dialog, a drop, or those handed in by the home screen), then the progress view
// follows the transfers, in a section per device when there are several. The bottom button
// sends, cancels, and finally closes the screen.
AppScreen {
    id: screen

    // The one peer, or several peers.
    property deviceRecord peer
    property deviceGroup peers
    required property fileSelection initialFiles

    readonly property bool isTop: StackView.status === StackView.Active
    readonly property bool picking: controller.phase === SendController.Picking

    objectName: "sendScreen"
    firstFocus: controller.canSend ? sendButton as Item : zone as Item
    Accessible.name: controller.sendsToSeveral ? qsTr("Send to %n devices", "", screen.peers.count)
                                               : qsTr("Send to %1").arg(screen.peer.name)

    SendController {
        id: controller

        peer: screen.peer
        peers: screen.peers
        initialFiles: screen.initialFiles
        onCloseRequested: screen.StackView.view.pop()
        onCancelConfirmationRequested: cancelDialog.open()
        onNoticeRequested: message => snackBar.show(message, 3000)
    }

    // Escape and the mouse's back button are the window's back request.
    Shortcut {
        sequences: ["Escape", "Back"]
        enabled: screen.isTop && !cancelDialog.visible
        onActivated: controller.leave()
    }
    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: controller.leave()
    }
    Shortcut {
        sequence: "Ctrl+O"
        enabled: screen.isTop && screen.picking
        onActivated: controller.pickFiles(true)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: Theme.spacing.m
        anchors.bottomMargin: 28
        spacing: 0

        IconButton {
            objectName: "backButton"
            Layout.leftMargin: Theme.spacing.xl
            iconName: "arrow_back"
            description: qsTr("Back")
            enabled: !controller.isSendRunning
            onClicked: controller.leave()
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // The picker view: one zone that takes taps and drops, showing the chosen files.
            Item {
                id: pickerView

                anchors.fill: parent
                enabled: screen.picking
                opacity: screen.picking ? 1 : 0
                visible: opacity > 0

                Behavior on opacity {
                    NumberAnimation { duration: Theme.duration.slow }
                }

                Rectangle {
                    id: zone

                    readonly property bool hovering: dropArea.containsDrag
                    readonly property bool hasFiles: controller.files.count > 0

                    objectName: "fileZone"
                    anchors.fill: parent
                    anchors.margins: Theme.spacing.xl
                    radius: Theme.radius.xl
                    color: hovering ? Theme.withAlpha(Theme.brand, Theme.alpha.faint) : Theme.surface
                    border.color: hovering ? Theme.brand
                                  : hasFiles ? Theme.withAlpha(Theme.brand, 0.5) : Theme.border
                    border.width: hovering || hasFiles ? 1.5 : 1
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Select files")
                    Accessible.description: hasFiles ? "" : emptyZone.spoken
                    Accessible.onPressAction: controller.pickFiles(false)
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            controller.pickFiles(false)
                            event.accepted = true
                        }
                    }

                    Behavior on color {
                        ColorAnimation { duration: Theme.duration.medium }
                    }
                    Behavior on border.color {
                        ColorAnimation { duration: Theme.duration.medium }
                    }

                    FocusRing {
                        shown: zone.activeFocus
                    }

                    // A tap that nothing inside the zone takes replaces the selection.
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: controller.pickFiles(false)
                    }

                    DropArea {
                        id: dropArea

                        anchors.fill: parent
                        onEntered: drag => drag.accepted = drag.hasUrls
                        onDropped: drop => {
                            if (!drop.hasUrls)
                                return
                            drop.acceptProposedAction()
                            controller.onDropDone(drop.urls)
                        }
                    }

                    EmptyFileZone {
                        id: emptyZone

                        objectName: "emptyFileZone"
                        anchors.centerIn: parent
                        visible: !zone.hasFiles
                        hovering: zone.hovering
                    }

                    FileList {
                        objectName: "fileList"
                        anchors.fill: parent
                        anchors.margins: Theme.spacing.xsPlus
                        visible: zone.hasFiles
                        model: controller.files
                        onAddMoreRequested: controller.pickFiles(true)
                        onBlankTapped: controller.pickFiles(false)
                        onSelectionRemoved: message => snackBar.show(message, 2000)
                        onFocusLeft: zone.forceActiveFocus()
                    }
                }
            }

            // The progress view: one card per transfer of the send.
            ColumnLayout {
                objectName: "progressView"
                anchors.fill: parent
                anchors.leftMargin: Theme.spacing.xl
                anchors.rightMargin: Theme.spacing.xl
                anchors.topMargin: Theme.spacing.m
                anchors.bottomMargin: Theme.spacing.xl
                opacity: screen.picking ? 0 : 1
                visible: opacity > 0
                spacing: Theme.spacing.m

                Behavior on opacity {
                    NumberAnimation { duration: Theme.duration.slow }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: Theme.spacing.xs
                    spacing: Theme.spacing.s

                    AppText {
                        objectName: "progressTitle"
                        text: controller.title
                        style: Theme.titleMedium
                        Accessible.role: Accessible.Heading
                        Accessible.name: controller.allDone ? text + ", " + controller.subtitle : text
                    }
                    Spinner {
                        objectName: "sendingSpinner"
                        width: 14
                        height: 14
                        visible: controller.isSendRunning && !controller.allDone
                    }
                    Icon {
                        objectName: "completeIcon"
                        visible: controller.allDone
                        name: controller.allCompleted ? "check_circle" : "cancel"
                        size: 18
                        color: controller.allCompleted ? Theme.success : Theme.interrupted
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                }

                AppText {
                    objectName: "progressSubtitle"
                    Layout.leftMargin: Theme.spacing.xs
                    Layout.topMargin: -8
                    visible: controller.allDone
                    text: controller.subtitle
                    style: Theme.caption
                    Accessible.ignored: true
                }

                ListView {
                    id: sessionList

                    objectName: "sessionList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: Theme.spacing.sPlus
                    visible: !controller.sendsToSeveral
                    model: controller.sessionItems
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Files being sent")

                    ScrollBar.vertical: ScrollBar {}

                    FocusInView {
                        flickable: sessionList
                    }

                    delegate: TransferCard {
                        width: ListView.view.width
                    }
                }

                ListView {
                    id: deviceSections

                    objectName: "deviceSections"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: controller.sendsToSeveral
                    clip: true
                    spacing: Theme.spacing.l
                    model: controller.targets
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Devices being sent to")

                    ScrollBar.vertical: ScrollBar {}

                    FocusInView {
                        flickable: deviceSections
                    }

                    delegate: DeviceSendSection {
                        required property SendTarget modelData
                        required property int index

                        width: ListView.view.width
                        target: modelData
                        onCancelRequested: controller.cancelTarget(index)
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing.xxl
            Layout.rightMargin: Theme.spacing.xxl
            spacing: Theme.spacing.xsPlus

            Icon {
                name: controller.peerIcon
                size: 14
                color: Theme.muted
            }
            AppText {
                objectName: "targetText"
                Layout.fillWidth: true
                text: controller.targetText
                style: Theme.captionMuted
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        SendButton {
            id: sendButton

            objectName: "sendButton"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing.xxl
            Layout.rightMargin: Theme.spacing.xxl
            Layout.topMargin: Theme.spacing.l
            visible: screen.picking
            enabled: controller.canSend
            text: controller.sendButtonText
            onClicked: controller.send()
        }
        CancelButton {
            objectName: "cancelButton"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing.xxl
            Layout.rightMargin: Theme.spacing.xxl
            Layout.topMargin: Theme.spacing.l
            visible: controller.phase === SendController.Sending
            isCancelling: controller.isAskingToCancel
            onCancelRequested: controller.cancel()
            // The keyboard follows the bottom button from one phase to the next.
            onVisibleChanged: if (visible) forceActiveFocus()
        }
        DoneButton {
            objectName: "doneButton"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing.xxl
            Layout.rightMargin: Theme.spacing.xxl
            Layout.topMargin: Theme.spacing.l
            visible: controller.phase === SendController.Done
            onClicked: controller.leave()
            onVisibleChanged: if (visible) forceActiveFocus()
        }
    }

    SnackBar {
        id: snackBar

        floating: true
    }

    ConfirmDialog {
        id: cancelDialog

        objectName: "cancelDialog"
        title: qsTr("Cancel Transfer?")
        message: qsTr("The transfer will be stopped immediately and any partial file on the receiver will be deleted.")
        declineText: qsTr("Keep Sending")
        confirmText: qsTr("Cancel Transfer")
        onConfirmed: controller.answerCancel(true)
        onClosed: controller.cancelDialogClosed()
    }
}
