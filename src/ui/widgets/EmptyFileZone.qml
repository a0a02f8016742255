import QtQuick
import Wendrift

// What the send screen's file zone shows before any file is chosen, and while files are
// dragged over it.
Column {
    id: zone

    property bool hovering: false
    // Both lines, for the zone's screen reader description.
    readonly property string spoken: title.text + ". " + subtitle.text

    spacing: Theme.spacing.s

    Icon {
        objectName: "emptyZoneIcon"
        anchors.horizontalCenter: parent.horizontalCenter
        name: zone.hovering ? "download" : "add"
        size: 48
        color: zone.hovering ? Theme.brand : Theme.muted
    }
    AppText {
        id: title

        objectName: "emptyZoneTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        text: zone.hovering ? qsTr("Drop files here") : qsTr("Tap to select files")
        style: Theme.zoneTitle
        color: zone.hovering ? Theme.brand : Theme.secondary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    AppText {
        id: subtitle

        objectName: "emptyZoneSubtitle"
        anchors.horizontalCenter: parent.horizontalCenter
        text: zone.hovering ? qsTr("Release to add") : qsTr("Tap or drag & drop files here")
        style: Theme.captionMuted
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
