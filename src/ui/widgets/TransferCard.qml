import QtQuick
import QtQuick.Layouts
import Wendrift

// One transfer: its file type, direction, peer and size, its status, the live progress with
// speed and time left, the error of a failed transfer, and "Open File" for a received one.
// The properties are the roles of a TransferListModel row, so a list uses the card as its
// delegate directly.
Rectangle {
    id: card

    required property string fileName
    required property real fileSize
    required property string fileSizeLabel
    required property string transferredLabel
    required property bool receiving
    required property string peerName
    required property int status
    required property real progress
    required property string speedLabel
    required property string etaLabel
    required property string errorMessage
    // How the status shows: its name (read out with the card), icon and tone.
    required property string statusLabel
    required property string statusIcon
    required property int statusTone
    // Whether the list offers opening the file; shown only once a received file is complete.
    property bool hasOpenAction: false

    signal openFileRequested()

    readonly property color statusColor: toneColor.color
    readonly property string fileIcon: fileTypeIcon(fileName)
    readonly property bool showsProgress: status === TransferListModel.InProgress
                                          || (status === TransferListModel.Completed && fileSize > 0)
    readonly property bool showsError: status === TransferListModel.Failed && errorMessage !== ""
    readonly property bool showsOpen: hasOpenAction && receiving
                                      && status === TransferListModel.Completed

    // The icon of a file type, by the part of the name after its last dot (the whole name
    // when it has none), compared without case.
    function fileTypeIcon(name: string): string {
        const extension = name.substring(name.lastIndexOf(".") + 1).toLowerCase()
        switch (extension) {
        case "pdf": return "picture_as_pdf"
        case "png": case "jpg": case "jpeg": case "gif": case "webp": return "image"
        case "mp4": case "mkv": case "avi": case "mov": return "videocam"
        case "mp3": case "wav": case "flac": return "audio_file"
        case "zip": case "rar": case "7z": return "folder_zip"
        case "dart": case "py": case "js": case "ts": case "json": return "code"
        default: return "insert_drive_file"
        }
    }

    implicitHeight: content.implicitHeight + 32
    radius: Theme.radius.mPlus
    color: Theme.surface
    border.color: Theme.border
    border.width: 1

    // What a screen reader says for the card, one line for all it shows: "photo.jpg, In
    // progress, 45%, 3.2 MB/s", or the error of a failed transfer.
    Accessible.role: Accessible.ListItem
    Accessible.name: fileName + ", " + statusLabel + ", " + Math.round(progress * 100) + "%"
                     + (status === TransferListModel.InProgress && speedLabel !== "" ? ", " + speedLabel : "")
                     + (showsError ? ", " + errorMessage : "")

    ToneColor {
        id: toneColor

        tone: card.statusTone
    }

    ColumnLayout {
        id: content

        anchors.fill: parent
        anchors.margins: Theme.spacing.l
        spacing: Theme.spacing.m

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.m

            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: Theme.radius.sPlus
                color: Theme.withAlpha(card.statusColor, Theme.alpha.tint)

                Icon {
                    objectName: "fileTypeIcon"
                    anchors.centerIn: parent
                    name: card.fileIcon
                    size: 22
                    color: card.statusColor
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing.xxs

                AppText {
                    objectName: "fileName"
                    Layout.fillWidth: true
                    text: card.fileName
                    style: Theme.titleMedium
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacing.xs

                    Icon {
                        name: card.receiving ? "arrow_downward" : "arrow_upward"
                        size: 11
                        color: card.receiving ? Theme.accent : Theme.brand
                    }
                    AppText {
                        objectName: "peerLine"
                        Layout.fillWidth: true
                        text: Texts.fill(card.receiving ? qsTr("From %1 • %2") : qsTr("To %1 • %2"),
                                         [card.peerName, card.fileSizeLabel])
                        style: Theme.bodySmall
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }

            Icon {
                objectName: "statusIcon"
                name: card.statusIcon
                size: 20
                color: card.statusColor
            }
        }

        ColumnLayout {
            objectName: "progressBlock"
            Layout.fillWidth: true
            visible: card.showsProgress
            spacing: Theme.spacing.xsPlus

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 4
                radius: height / 2
                color: Theme.progressTrack

                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, card.progress))
                    height: parent.height
                    radius: height / 2
                    color: card.statusColor
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing.s

                AppText {
                    Layout.fillWidth: true
                    text: card.transferredLabel + " / " + card.fileSizeLabel
                    style: Theme.bodySmall
                    elide: Text.ElideRight
                }
                AppText {
                    objectName: "progressEnd"
                    visible: card.status === TransferListModel.InProgress
                    text: qsTr("%1  ETA: %2").arg(card.speedLabel).arg(card.etaLabel)
                    style: Theme.bodySmall
                    color: Theme.accent
                }
                AppText {
                    objectName: "percent"
                    visible: card.status !== TransferListModel.InProgress
                    text: Math.round(card.progress * 100) + "%"
                    style: Theme.bodySmall
                    color: card.statusColor
                }
            }
        }

        Rectangle {
            objectName: "errorBox"
            Layout.fillWidth: true
            visible: card.showsError
            implicitHeight: errorRow.implicitHeight + 16
            radius: Theme.radius.s
            color: Theme.withAlpha(Theme.danger, Theme.alpha.subtle)

            RowLayout {
                id: errorRow

                anchors.fill: parent
                anchors.margins: Theme.spacing.s
                spacing: Theme.spacing.s

                Icon {
                    Layout.alignment: Qt.AlignTop
                    name: "warning"
                    size: 14
                    color: Theme.danger
                }
                AppText {
                    Layout.fillWidth: true
                    text: card.errorMessage
                    style: Theme.bodySmall
                    color: Theme.danger
                    wrapMode: Text.Wrap
                }
            }
        }

        TextButton {
            objectName: "openFileButton"
            Layout.alignment: Qt.AlignRight
            visible: card.showsOpen
            text: qsTr("Open File")
            iconName: "open_in_new"
            Accessible.name: qsTr("Open File %1").arg(card.fileName)
            onClicked: card.openFileRequested()
        }
    }
}
