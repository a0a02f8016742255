import QtQuick
import Wendrift

// A transfer's status as a small pill: its label in the status colour on a faint fill of it.
Rectangle {
    id: chip

    // The chip's look of a status, as a TransferListModel row gives it.
    required property string label
    required property int tone

    readonly property color statusColor: toneColor.color

    implicitWidth: labelText.implicitWidth + 16
    implicitHeight: labelText.implicitHeight + 6
    radius: Theme.radius.xl
    color: Theme.withAlpha(statusColor, Theme.alpha.tint)

    Accessible.role: Accessible.StaticText
    Accessible.name: label

    ToneColor {
        id: toneColor

        tone: chip.tone
    }

    AppText {
        id: labelText

        objectName: "statusChipLabel"
        anchors.centerIn: parent
        text: chip.label
        style: Theme.statusChipLabel
        color: chip.statusColor
    }
}
