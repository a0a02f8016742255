pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// The files of one accepted request while they arrive, and the outcome once all have ended.
// The screen never closes by itself; while files still arrive, every way out asks whether
// to cancel first.
AppScreen {
    id: screen

    required property string senderName
    // The identifiers of the request's transfers (a list of strings).
    required property var transferIds

    objectName: "receiveScreen"
    firstFocus: controller.allDone ? doneButton : cancelButton
    Accessible.name: qsTr("Files from %1").arg(screen.senderName)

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
        anchors.leftMargin: Theme.spacing.xl
        anchors.rightMargin: Theme.spacing.xl
        anchors.topMargin: Theme.spacing.m
        anchors.bottomMargin: Theme.spacing.xxl
        spacing: 0

        IconButton {
            objectName: "backButton"
            iconName: "arrow_back"
            description: qsTr("Back")
            onClicked: controller.leave()
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.m
            Layout.leftMargin: Theme.spacing.xs
            Layout.rightMargin: Theme.spacing.xs
            spacing: Theme.spacing.mPlus

            Rectangle {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                radius: Theme.radius.mPlus
                color: Theme.withAlpha(screen.stateColor, Theme.alpha.tint)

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
                spacing: Theme.spacing.xxs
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
            Layout.topMargin: Theme.spacing.xl
            implicitHeight: 6
            radius: height / 2
            color: Theme.border

            Rectangle {
                objectName: "overallBar"
                width: parent.width * controller.fraction
                height: parent.height
                radius: height / 2
                color: screen.stateColor
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.s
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
            Layout.topMargin: Theme.spacing.l
            clip: true
            spacing: Theme.spacing.sPlus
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
            Layout.topMargin: Theme.spacing.m
            spacing: Theme.spacing.xsPlus

            Icon {
                name: "person"
                size: 14
                color: Theme.muted
            }
            AppText {
                objectName: "footerText"
                Layout.fillWidth: true
                text: qsTr("From: %1").arg(screen.senderName)
                style: Theme.captionMuted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        DoneButton {
            id: doneButton

            objectName: "doneButton"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.m
            visible: controller.allDone
            onClicked: controller.leave()
            // The keyboard follows the bottom button from cancelling to closing.
            onVisibleChanged: if (visible) forceActiveFocus()
        }
        PillButton {
            id: cancelButton

            objectName: "cancelTransferButton"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.m
            visible: !controller.allDone
            text: qsTr("Cancel Transfer")
            tint: Theme.danger
            iconName: "cancel"
            outlinedIcon: true
            fillOpacity: Theme.alpha.subtle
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
