import QtQuick
import QtQuick.Layouts
import Wendrift

// What the history shows while no transfer has ended: a clock in a tile and two lines. In
// the Tab chain, so that a screen reader user finds what it says.
Item {
    id: empty

    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.StaticText
    Accessible.name: title.text + " " + subtitle.text
    Accessible.focusable: true

    ColumnLayout {
        id: content

        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 72
            Layout.preferredHeight: 72
            radius: Theme.radius.xl
            color: Theme.surface
            border.color: Theme.border
            border.width: 1

            Icon {
                anchors.centerIn: parent
                name: "history"
                size: 32
                color: Theme.muted
            }
        }
        AppText {
            id: title

            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacing.l
            text: qsTr("No transfers yet")
            style: Theme.emptyStateTitle
            Accessible.ignored: true
        }
        AppText {
            id: subtitle

            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacing.xs
            text: qsTr("Completed transfers will appear here.")
            style: Theme.captionMuted
            Accessible.ignored: true
        }
    }

    FocusRing {
        shown: empty.activeFocus
    }
}
