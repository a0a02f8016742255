import QtQuick
import QtQuick.Layouts
import Wendrift

// A small panel with a label over a value in a monospace font, on one line. A screen reader
// hears the panel as one text, not its texts again after it.
Rectangle {
    id: box

    required property string label
    required property string value

    implicitHeight: column.implicitHeight + 28
    radius: Theme.cardRadius
    color: Theme.surface
    border.color: Theme.border
    border.width: 1
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    ColumnLayout {
        id: column

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: Theme.spacing.mPlus
        anchors.rightMargin: Theme.spacing.mPlus
        spacing: Theme.spacing.xs

        AppText {
            Layout.fillWidth: true
            text: box.label
            style: Theme.titleSmall
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        AppText {
            objectName: "infoBoxValue"
            Layout.fillWidth: true
            text: box.value
            style: Theme.infoBoxValue
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }
}
