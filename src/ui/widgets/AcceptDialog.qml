pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Wendrift

// Asks whether to receive a peer's files: who sends, how much, which files. Only the two
// buttons answer, and Escape, which declines; a tap outside does nothing. Accept takes the
// keyboard focus as the dialog opens, so that a screen reader speaks the dialog and Enter
// accepts; the focus goes back where it was once it closes. For its first moment the buttons
// fade in and no key presses them, so that a key pressed for another window as the request
// appears cannot answer it; Escape declines at once. Everything the peer wrote is drawn as
// plain text and elided, whatever its length or direction marks. A screen reader hears the
// dialog by its title, then Accept with the rest of what the dialog shows. Under the answers,
// when the sender's device is known, two more keep a policy for it: "Always accept from this
// device" and "Block this device", next in the Tab order after Accept.
Dialog {
    id: dialog

    // The request asked about; the dialog shows while there is one.
    property IncomingRequestModel request: null

    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (parent ? parent.width : 420) - 48)
    height: Math.min(implicitHeight, (parent ? parent.height : implicitHeight) - 48)
    modal: true
    Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    closePolicy: Popup.CloseOnEscape
    padding: Theme.spacing.xxl
    topPadding: Theme.spacing.xxl
    title: request ? request.title : ""
    // The title is drawn beside the icon below.
    header: Item {}
    footer: Item {}

    onRequestChanged: request ? open() : close()
    // A request may be waiting before the dialog exists.
    Component.onCompleted: {
        if (request)
            open()
    }
    onClosed: {
        if (request)
            request.decline()
    }
    onOpened: {
        arming.restart()
        acceptButton.forceActiveFocus()
    }

    // What the dialog shows under its title, as Accept's description reads it.
    readonly property string spokenContent: {
        if (!request)
            return ""
        const parts = [fromRow.Accessible.name, totalRow.Accessible.name, request.fileNames,
                       request.freeSpaceWarning, request.question]
        return parts.filter(part => part !== "").join(". ")
    }

    // From 0 as the dialog opens to 1 once keys may answer.
    property real answerable: 0
    readonly property bool armed: answerable >= 1

    NumberAnimation {
        id: arming

        target: dialog
        property: "answerable"
        from: 0
        to: 1
        duration: Theme.duration.answerGuard
    }

    background: Rectangle {
        radius: Theme.radius.xl
        color: Theme.surface
    }

    FocusKeeper {
        popup: dialog
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.m

            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: Theme.radius.m
                color: Theme.withAlpha(Theme.brand, Theme.alpha.tint)

                Icon {
                    anchors.centerIn: parent
                    name: "download"
                    size: 24
                    color: Theme.brand
                }
            }
            AppText {
                objectName: "acceptTitle"
                Layout.fillWidth: true
                text: dialog.title
                style: Theme.dialogTitle
                elide: Text.ElideRight
            }
        }

        InfoRow {
            id: fromRow

            objectName: "fromRow"
            Layout.fillWidth: true
            Layout.topMargin: 18
            iconName: "person"
            label: qsTr("From")
            value: dialog.request ? dialog.request.senderName : ""
        }
        InfoRow {
            id: totalRow

            objectName: "totalRow"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.sPlus
            iconName: "data_usage"
            label: qsTr("Total")
            value: dialog.request ? dialog.request.totalText : ""
        }

        ListView {
            id: files

            objectName: "fileList"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.mPlus
            Layout.preferredHeight: Math.min(contentHeight, 160)
            Layout.minimumHeight: Math.min(contentHeight, 40)
            visible: count > 0
            clip: true
            spacing: Theme.spacing.xsPlus
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.request
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Files")

            ScrollBar.vertical: ScrollBar {
                id: fileScrollBar

                objectName: "fileScrollBar"
                policy: files.count > 4 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                // Inside a popup the app's style theme does not reach it.
                Material.theme: Theme.isDark ? Material.Dark : Material.Light
            }

            delegate: RowLayout {
                id: fileRow

                required property string name
                required property string sizeLabel

                // The permanent scroll bar lies over the list: the sizes end before it, on the
                // left of it, or right of it where the layout is mirrored.
                width: ListView.view.width
                       - (fileScrollBar.policy === ScrollBar.AlwaysOn ? fileScrollBar.width + 6 : 0)
                x: LayoutMirroring.enabled ? ListView.view.width - width : 0
                spacing: Theme.spacing.s
                Accessible.role: Accessible.ListItem
                Accessible.name: name + ", " + sizeLabel

                Icon {
                    name: "insert_drive_file"
                    size: 14
                    color: Theme.brand
                }
                AppText {
                    Layout.fillWidth: true
                    text: fileRow.name
                    style: Theme.dialogFileName
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                AppText {
                    text: fileRow.sizeLabel
                    style: Theme.bodySmall
                }
            }
        }

        // The save folder's disk lacks room: said once, and accepting stays possible.
        Rectangle {
            objectName: "freeSpaceWarning"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.mPlus
            visible: dialog.request !== null && dialog.request.freeSpaceWarning !== ""
            implicitHeight: warningRow.implicitHeight + 16
            radius: Theme.radius.sPlus
            color: Theme.withAlpha(Theme.warning, 0.14)
            Accessible.role: Accessible.AlertMessage
            Accessible.name: warningText.text

            RowLayout {
                id: warningRow

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: Theme.spacing.sPlus
                anchors.rightMargin: Theme.spacing.sPlus
                spacing: Theme.spacing.s

                Icon {
                    Layout.alignment: Qt.AlignTop
                    name: "warning"
                    size: 18
                    color: Theme.warning
                }
                AppText {
                    id: warningText

                    objectName: "freeSpaceWarningText"
                    Layout.fillWidth: true
                    text: dialog.request ? dialog.request.freeSpaceWarning : ""
                    style: Theme.labelLarge
                    wrapMode: Text.Wrap
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.mPlus
            Layout.bottomMargin: 13
            implicitHeight: Theme.dividerThickness
            color: Theme.border
        }

        AppText {
            objectName: "acceptQuestion"
            Layout.fillWidth: true
            text: dialog.request ? dialog.request.question : ""
            style: Theme.bodyMedium
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.xl
            spacing: Theme.spacing.m
            opacity: dialog.answerable

            AppButton {
                id: declineButton

                objectName: "declineButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("Decline")
                topInset: 0
                bottomInset: 0
                implicitHeight: 48
                contentItem: AppText {
                    text: declineButton.text
                    style: Theme.labelLarge
                    color: Theme.danger
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: Theme.filledButtonRadius
                    color: declineButton.down ? Theme.withAlpha(Theme.danger, Theme.alpha.tint)
                                              : declineButton.hovered ? Theme.withAlpha(Theme.danger, Theme.alpha.faint) : "transparent"
                    border.color: Theme.border
                    border.width: 1

                    FocusRing {
                        shown: declineButton.visualFocus
                    }
                }
                answersKeys: dialog.armed
                onClicked: dialog.request.decline()
            }
            FilledButton {
                id: acceptButton

                objectName: "acceptButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("Accept")
                // Read with the dialog's title as Accept takes the focus: what it asks about.
                Accessible.description: dialog.spokenContent
                answersKeys: dialog.armed
                onClicked: dialog.request.accept()
            }
        }

        // Answers kept for the sender's device from now on, offered when its beacons tell
        // which device it is: each also answers this request.
        ColumnLayout {
            objectName: "policyChoices"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.s
            visible: dialog.request !== null && dialog.request.deviceKnown
            spacing: 0
            opacity: dialog.answerable

            TextButton {
                objectName: "alwaysAcceptButton"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Always accept from this device")
                iconName: "verified_user"
                textColor: Theme.brandText
                answersKeys: dialog.armed
                onClicked: {
                    AppServices.announcer.say(qsTr("Requests from %1 will be accepted automatically")
                                              .arg(dialog.request.senderName))
                    dialog.request.alwaysAccept()
                }
            }
            TextButton {
                objectName: "blockDeviceButton"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Block this device")
                iconName: "block"
                textColor: Theme.dangerText
                answersKeys: dialog.armed
                onClicked: {
                    AppServices.announcer.say(qsTr("%1 is blocked").arg(dialog.request.senderName))
                    dialog.request.blockDevice()
                }
            }
        }
    }
}
