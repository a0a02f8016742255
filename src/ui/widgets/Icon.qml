import QtQuick
import Wendrift

// A Material icon by its ligature name, e.g. "settings". Left out when the icon font is
// missing, rather than showing the name. Icons that point along the reading direction turn
// round in a mirrored (right-to-left) layout, as the layout around them does.
Text {
    id: icon

    required property string name
    property int size: 24
    property bool outlined: false

    readonly property bool pointsAlong: name === "arrow_back" || name === "arrow_forward"
                                        || name === "chevron_right" || name === "chevron_left"
                                        || name === "send"

    text: Theme.iconsAvailable ? name : ""
    font.family: outlined ? Theme.outlinedIconFamily : Theme.iconFamily
    font.pixelSize: size
    color: Theme.iconColor
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    transform: Scale {
        origin.x: icon.width / 2
        xScale: icon.LayoutMirroring.enabled && icon.pointsAlong ? -1 : 1
    }
}
