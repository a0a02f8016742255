pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// The transfers that have ended, sent and received, newest first; each record can be
// removed, and all of them after a question.
AppScreen {
    id: screen

    readonly property bool isTop: StackView.status === StackView.Active

    function close() {
        screen.StackView.view.pop()
    }

    objectName: "historyScreen"
    firstFocus: backButton
    Accessible.name: qsTr("History")

    HistoryController {
        id: controller

        onClearConfirmationRequested: clearDialog.open()
    }

    // Escape and the mouse's back button are the window's back request.
    Shortcut {
        sequences: ["Escape", "Back"]
        enabled: screen.isTop && !clearDialog.visible
        onActivated: screen.close()
    }
    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: screen.close()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacing.xl
        anchors.rightMargin: Theme.spacing.xl
        anchors.topMargin: Theme.spacing.m
        spacing: Theme.spacing.m

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.s

            IconButton {
                id: backButton

                objectName: "backButton"
                iconName: "arrow_back"
                iconColor: Theme.text
                description: qsTr("Back")
                onClicked: screen.close()
            }
            AppText {
                objectName: "title"
                Layout.fillWidth: true
                text: qsTr("History")
                style: Theme.appTitle
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            TextButton {
                id: clearAllButton

                objectName: "clearAllButton"
                visible: !controller.isEmpty
                text: qsTr("Clear all")
                textColor: Theme.danger
                labelStyle: Theme.dangerTextButtonLabel
                onClicked: controller.clearAll()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            EmptyHistory {
                objectName: "emptyHistory"
                anchors.centerIn: parent
                visible: controller.isEmpty
            }

            ListView {
                id: records

                objectName: "historyList"
                anchors.fill: parent
                visible: !controller.isEmpty
                clip: true
                spacing: Theme.spacing.s
                bottomMargin: Theme.spacing.xl
                model: controller.transfers
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Transfer history")

                ScrollBar.vertical: ScrollBar {}

                FocusInView {
                    flickable: records
                }

                delegate: HistoryRow {
                    width: ListView.view.width
                    onRemoveRequested: id => controller.remove(id)
                }
            }
        }
    }

    ConfirmDialog {
        id: clearDialog

        objectName: "clearDialog"
        title: qsTr("Clear all history?")
        message: qsTr("This will remove all transfer records. This cannot be undone.")
        declineText: qsTr("Cancel")
        confirmText: qsTr("Clear all")
        confirmsByDefault: false
        declineColor: Theme.secondary
        confirmLabelStyle: Theme.dangerTextButtonLabel
        background: Rectangle {
            // A little tighter than the other dialogs' corners.
            radius: 18
            color: Theme.surface
        }
        header: AppText {
            leftPadding: Theme.spacing.xxl
            rightPadding: Theme.spacing.xxl
            topPadding: Theme.spacing.xxl
            text: clearDialog.title
            style: Theme.compactDialogTitle
            wrapMode: Text.Wrap
        }
        onConfirmed: controller.answerClear(true)
        onClosed: controller.clearDialogClosed()
    }
}
