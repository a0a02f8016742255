import QtQuick
import Wendrift

// A transfer's status as a small pill: its label in the status colour on a faint fill of it.
Rectangle {
    id: chip

    // A TransferListModel.Status.
    required property int status

    readonly property string label: {
        switch (status) {
        case TransferListModel.InProgress: return qsTr("Active")
        case TransferListModel.Completed: return qsTr("Done")
        case TransferListModel.Failed: return qsTr("Failed")
        case TransferListModel.Cancelled: return qsTr("Cancelled")
        default: return qsTr("Pending")
        }
    }
    readonly property color statusColor: {
        switch (status) {
        case TransferListModel.InProgress: return Theme.brand
        case TransferListModel.Completed: return Theme.success
        case TransferListModel.Failed: return Theme.danger
        case TransferListModel.Cancelled: return Theme.warning
        default: return Theme.neutral
        }
    }

    implicitWidth: labelText.implicitWidth + 16
    implicitHeight: labelText.implicitHeight + 6
    radius: 20
    color: Theme.withAlpha(statusColor, 0.12)

    Accessible.role: Accessible.StaticText
    Accessible.name: label

    AppText {
        id: labelText

        objectName: "statusChipLabel"
        anchors.centerIn: parent
        text: chip.label
        style: Theme.statusChipLabel
        color: chip.statusColor
    }
}
