import QtQuick
import QtQuick.Layouts
import Wendrift

// What the Send tab shows while it lists no device: why, by discovery's state, centred in
// the room it is given. In the Tab chain, so that a screen reader user finds what it says.
Item {
    id: placeholder

    required property string iconName
    required property string title
    required property string subtitle

    implicitHeight: content.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.StaticText
    // Both lines in the name: a screen reader does not read a text's description.
    Accessible.name: title + " " + subtitle
    Accessible.focusable: true

    ColumnLayout {
        id: content

        anchors.centerIn: parent
        width: Math.max(0, placeholder.width - 2 * 48)
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 72
            implicitHeight: 72
            radius: Theme.radius.xl
            color: Theme.surface
            border.color: Theme.border
            border.width: 1

            Icon {
                anchors.centerIn: parent
                name: placeholder.iconName
                size: 32
                color: Theme.muted
            }
        }
        AppText {
            objectName: "placeholderTitle"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.l
            text: placeholder.title
            style: Theme.placeholderTitle
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        AppText {
            objectName: "placeholderSubtitle"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.xsPlus
            text: placeholder.subtitle
            style: Theme.captionMuted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }

    FocusRing {
        anchors.fill: content
        shown: placeholder.activeFocus
    }
}
