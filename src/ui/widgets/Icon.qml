import QtQuick
import Wendrift

// A Material icon by its ligature name, e.g. "settings". Left out when the icon font is
// missing, rather than showing the name.
Text {
    required property string name
    property int size: 24
    property bool outlined: false

    text: Theme.iconsAvailable ? name : ""
    font.family: outlined ? Theme.outlinedIconFamily : Theme.iconFamily
    font.pixelSize: size
    color: Theme.iconColor
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
