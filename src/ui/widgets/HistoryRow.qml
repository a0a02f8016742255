import QtQuick
import QtQuick.Layouts
import Wendrift

// One ended transfer: its direction, peer, file and size, its status, and a button that
// removes the record. The properties are the roles of a TransferListModel row, so a list
// uses the row as its delegate directly.
Rectangle {
    id: row

    required property string transferId
    required property string fileName
    required property string fileSizeLabel
    required property bool receiving
    required property string peerName
    required property string chipLabel
    required property int chipTone

    signal removeRequested(string transferId)

    readonly property color directionColor: receiving ? Theme.success : Theme.brand
    readonly property string prefix: receiving ? qsTr("from:  ") : qsTr("to:  ")
    readonly property string details: fileName + "  ·  " + fileSizeLabel

    implicitHeight: content.implicitHeight + 24
    radius: Theme.radius.mPlus
    color: Theme.surface
    border.color: Theme.border
    border.width: 1

    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: prefix.trim() + " " + peerName + ", " + details + ", " + chip.label

    // Drawn on the row's own edge: the list clips what lies outside it.
    FocusRing {
        shown: row.activeFocus
        gap: 0
    }

    RowLayout {
        id: content

        anchors.fill: parent
        anchors.leftMargin: Theme.spacing.m
        anchors.rightMargin: Theme.spacing.xs
        spacing: Theme.spacing.m

        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: Theme.radius.sPlus
            color: Theme.withAlpha(row.directionColor, Theme.alpha.subtle)

            Icon {
                objectName: "directionIcon"
                anchors.centerIn: parent
                name: row.receiving ? "south_west" : "north_east"
                size: 18
                color: row.directionColor
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.xxs

            RowLayout {
                Layout.fillWidth: true
                spacing: 0

                AppText {
                    objectName: "peerPrefix"
                    text: row.prefix
                    style: Theme.bodyMedium
                }
                AppText {
                    objectName: "peerName"
                    Layout.fillWidth: true
                    text: row.peerName
                    style: Theme.historyPeerName
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            AppText {
                objectName: "details"
                Layout.fillWidth: true
                text: row.details
                style: Theme.bodySmall
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        StatusChip {
            id: chip

            objectName: "statusChip"
            label: row.chipLabel
            tone: row.chipTone
        }

        IconButton {
            objectName: "removeButton"
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            iconName: "delete_outline"
            description: qsTr("Remove")
            // All the row shows, so that rows of the same file are told apart.
            Accessible.name: Texts.fill(row.receiving ? qsTr("Remove %1, received from %2, %3")
                                                      : qsTr("Remove %1, sent to %2, %3"),
                                        [row.details, row.peerName, row.chipLabel])
            iconSize: 18
            iconColor: Theme.muted
            onClicked: row.removeRequested(row.transferId)
        }
    }
}
