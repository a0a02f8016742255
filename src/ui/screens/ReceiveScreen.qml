pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// The files of one accepted request while they arrive, and the outcome once all have ended.
// The screen never closes by itself; while files still arrive, every way out asks whether
// to cancel first.
Rectangle {
    id: screen

    required property string senderName
    // The identifiers of the request's transfers (a list of strings).
    required property var transferIds

    objectName: "receiveScreen"
    color: Theme.background

    readonly property color stateColor: controller.phase === ReceiveController.Complete ? Theme.success
                                        : controller.phase === ReceiveController.Interrupted ? Theme.interrupted
                                        : Theme.accent
    readonly property bool isTop: StackView.status === StackView.Active

    ReceiveController {
        id: controller

        senderName: screen.senderName
        transferIds: screen.transferIds
        onCloseRequested: screen.StackView.view.pop()
        onCancelConfirmationRequested: cancelDialog.open()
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

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 12
        anchors.bottomMargin: 24
        spacing: 0

        IconButton {
            objectName: "backButton"
            iconName: "arrow_back"
            description: qsTr("Back")
            onClicked: controller.leave()
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            spacing: 14

            Rectangle {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                radius: 14
                color: Theme.withAlpha(screen.stateColor, 0.12)

                Icon {
                    objectName: "stateIcon"
                    anchors.centerIn: parent
                    name: controller.phase === ReceiveController.Complete ? "check_circle"
                          : controller.phase === ReceiveController.Interrupted ? "cancel" : "download"
                    size: 24
                    color: screen.stateColor
                }
            }
            // The outcome is spoken when it comes: the header is a live status line.
            ColumnLayout {
                objectName: "receiveStatus"
                Layout.fillWidth: true
                spacing: 2
                Accessible.role: Accessible.StatusBar
                Accessible.name: controller.title + ", " + controller.subtitle

                AppText {
                    objectName: "receiveTitle"
                    Layout.fillWidth: true
                    text: controller.title
                    style: Theme.headerTitle
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                AppText {
                    objectName: "receiveSubtitle"
                    Layout.fillWidth: true
                    text: controller.subtitle
                    style: Theme.caption
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Spinner {
                objectName: "receivingSpinner"
                Layout.alignment: Qt.AlignVCenter
                visible: controller.phase === ReceiveController.Receiving
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 20
            implicitHeight: 6
            radius: 3
            color: Theme.border

            Rectangle {
                objectName: "overallBar"
                width: parent.width * controller.fraction
                height: parent.height
                radius: 3
                color: screen.stateColor
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: controller.countText + ", " + controller.percentText

            AppText {
                objectName: "countText"
                Layout.fillWidth: true
                text: controller.countText
                style: Theme.bodySmall
                color: Theme.secondary
            }
            AppText {
                objectName: "percentText"
                text: controller.percentText
                style: Theme.bodySmallStrong
                color: screen.stateColor
            }
        }

        ListView {
            objectName: "sessionList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 16
            clip: true
            spacing: 10
            model: controller.transfers
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Received files")

            ScrollBar.vertical: ScrollBar {}

            delegate: TransferCard {
                required property string savePath

                width: ListView.view.width
                hasOpenAction: savePath !== ""
                onOpenFileRequested: controller.openFile(savePath)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 6

            Icon {
                name: "person"
                size: 14
                color: Theme.muted
            }
            AppText {
                objectName: "footerText"
                Layout.fillWidth: true
                text: qsTr("From: ") + screen.senderName
                style: Theme.captionMuted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        DoneButton {
            objectName: "doneButton"
            Layout.fillWidth: true
            Layout.topMargin: 12
            visible: controller.allDone
            onClicked: controller.leave()
        }
        PillButton {
            objectName: "cancelTransferButton"
            Layout.fillWidth: true
            Layout.topMargin: 12
            visible: !controller.allDone
            text: qsTr("Cancel Transfer")
            tint: Theme.danger
            iconName: "cancel"
            outlinedIcon: true
            fillOpacity: 0.10
            onClicked: controller.leave()
        }
    }

    ConfirmDialog {
        id: cancelDialog

        objectName: "cancelDialog"
        title: qsTr("Cancel Transfer?")
        message: qsTr("The partially received file will be deleted.")
        declineText: qsTr("Continue Receiving")
        confirmText: qsTr("Cancel Transfer")
        onConfirmed: controller.cancelTransfer()
    }
}
