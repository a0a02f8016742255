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
    // The title on one line and the text, as a screen reader is to hear the page.
    readonly property string spoken: title.replace("\n", " ") + ". " + body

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
        AppText {
            width: parent.width
            topPadding: 52
            text: page.title
            style: Theme.onboardingTitle
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.2
            Accessible.role: Accessible.StaticText
            Accessible.name: text.replace("\n", " ")
        }
        AppText {
            width: parent.width
            topPadding: Theme.spacing.l
            text: page.body
            style: Theme.onboardingBody
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.6
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
