import QtQuick
import Wendrift

// One page of the onboarding: the illustration, a two-line title and the text under it,
// centred vertically.
Item {
    id: page

    required property color colour
    required property string title
    required property string body
    default property alias icon: orb.icon

    Column {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 32
        anchors.rightMargin: 32

        IllustrationOrb {
            id: orb

            anchors.horizontalCenter: parent.horizontalCenter
            colour: page.colour
        }
        Text {
            width: parent.width
            topPadding: 52
            text: page.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 28
            font.weight: Font.ExtraBold
            font.letterSpacing: -0.8
            lineHeightMode: Text.FixedHeight
            lineHeight: 28 * 1.2
        }
        Text {
            width: parent.width
            topPadding: 16
            text: page.body
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.secondary
            font.family: Theme.fontFamily
            font.pixelSize: 14
            lineHeightMode: Text.FixedHeight
            lineHeight: 14 * 1.6
        }
    }
}
