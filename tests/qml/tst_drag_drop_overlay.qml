import QtQuick
import QtTest
import Wendrift

// The drop overlay invites a drop, and turns blue with "Release to send" while files are
// held over the screen.
Item {
    id: scene

    width: 420
    height: 820

    Rectangle {
        id: behind

        anchors.fill: parent
        color: Theme.background
    }

    TestCase {
        name: "DragDropOverlay"
        when: windowShown

        Component {
            id: overlayComponent

            DragDropOverlay {
                anchors.fill: parent
                backdrop: behind
            }
        }

        function init() {
            failOnWarning(/.*/)
        }

        function test_looksByHovering_data() {
            return [
                { tag: "hovering", hovering: true, shownTitle: "dropTitleHovering",
                  hiddenTitle: "dropTitleIdle", outline: Theme.dropBlue },
                { tag: "idle", hovering: false, shownTitle: "dropTitleIdle",
                  hiddenTitle: "dropTitleHovering", outline: Theme.dropCardOutline },
            ]
        }

        function test_looksByHovering(data) {
            // Starts in the other state, so that every look has to change.
            const overlay = createTemporaryObject(overlayComponent, scene,
                                                  { isHovering: !data.hovering })
            const card = findChild(overlay, "dropCard")
            const shown = findChild(overlay, data.shownTitle)
            const hidden = findChild(overlay, data.hiddenTitle)
            waitForRendering(overlay)
            tryCompare(shown, "opacity", 0)

            overlay.isHovering = data.hovering

            tryCompare(shown, "opacity", 1)
            tryCompare(hidden, "opacity", 0)
            tryVerify(() => Qt.colorEqual(card.border.color, data.outline))
            compare(card.width, 280)
            compare(findChild(overlay, "dropTitleHovering").text, "Release to send")
            compare(findChild(overlay, "dropTitleIdle").text, "Drop files to send")
        }
    }
}
