import QtQuick
import Qt5Compat.GraphicalEffects
import Qt.labs.lottieqt
import Wendrift

// What the Receive tab shows while nothing comes in: a paper plane hovering over its
// shadow, and what to do to see a transfer here, centred in the room it is given. On a
// narrow window the picture shrinks to the width left between the margins. In the Tab chain,
// so that a screen reader user finds what it says.
Item {
    id: placeholder

    readonly property int sideMargin: Theme.spacing.xxl
    // The dark theme leaves out the shadows, which would only muddy the dark page, and
    // draws the rest brighter so that it glows there.
    readonly property var darkHiddenLayers: ["Ombre", "Queue Ombre"]

    implicitWidth: 320 + 2 * sideMargin
    implicitHeight: content.height

    activeFocusOnTab: true
    Accessible.role: Accessible.StaticText
    // Both lines in the name: a screen reader does not read a text's description.
    Accessible.name: title.text + " " + hint.text
    Accessible.focusable: true

    Item {
        id: content

        anchors.centerIn: parent
        width: Math.max(0, placeholder.width - 2 * placeholder.sideMargin)
        height: hint.y + hint.height

        Item {
            id: box

            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(320, content.width)
            height: width * 229 / 320

            LottieAnimation {
                id: animation

                objectName: "animation"
                anchors.centerIn: parent
                // The item takes the size the file gives; scaling fits it into the box.
                scale: width > 0 && height > 0 ? Math.min(box.width / width, box.height / height) : 1
                source: AnimationAssets.withLayersHidden(
                            Qt.resolvedUrl("../assets/animations/waiting.json"),
                            Theme.isDark ? placeholder.darkHiddenLayers : [])
                loops: LottieAnimation.Infinite
                quality: LottieAnimation.HighQuality
                // Hidden (a transfer listed, another screen over the home screen), a playing
                // animation would still have the whole window drawn anew for each of its frames.
                autoPlay: visible
                onVisibleChanged: visible ? play() : pause()
                layer.enabled: Theme.isDark
                layer.smooth: true
                layer.effect: LevelAdjust {
                    // Every colour channel times this, up to full; alpha stays as it is.
                    readonly property real brightening: 2.5

                    maximumInput: Qt.rgba(1 / brightening, 1 / brightening, 1 / brightening, 1)
                }
            }
        }

        AppText {
            id: title

            objectName: "title"
            anchors.top: box.bottom
            anchors.topMargin: Theme.spacing.s
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Waiting for files…")
            style: Theme.bodyLarge
            color: Theme.secondary
            Accessible.ignored: true
        }

        AppText {
            id: hint

            objectName: "hint"
            anchors.top: title.bottom
            anchors.topMargin: Theme.spacing.xs
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Accept a transfer request to see it here.")
            style: Theme.captionMuted
            Accessible.ignored: true
        }

        FocusRing {
            shown: placeholder.activeFocus
        }
    }
}
