import QtQuick
import QtQuick.Layouts
import Wendrift

// An icon, a label and its value, aligned at their tops; the value may take two lines. A
// screen reader hears the row as one text, not its texts again after it.
RowLayout {
    id: row

    required property string iconName
    required property string label
    required property string value

    spacing: Theme.spacing.s

    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Icon {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 1
        name: row.iconName
        size: 16
        color: Theme.secondary
    }
    AppText {
        Layout.alignment: Qt.AlignTop
        text: row.label + ": "
        style: Theme.infoLabel
        Accessible.ignored: true
    }
    AppText {
        objectName: "infoValue"
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        text: row.value
        style: Theme.infoValue
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        Accessible.ignored: true
    }
}
