import QtQuick
import QtTest
import Wendrift

// The pill bar and the paged tabs move together, whichever of them the user works.
Item {
    id: scene

    width: 420
    height: 820

    TestCase {
        name: "HomeScreen"
        when: windowShown

        Component {
            id: homeComponent

            HomeScreen {}
        }

        function init() {
            failOnWarning(/.*/)
        }

        function test_pillBarAndPagesMoveTogether() {
            const home = createTemporaryObject(homeComponent, scene, { width: 420, height: 820 })
            const pages = findChild(home, "tabPages")
            const indicator = findChild(home, "pillIndicator")
            const sendLabel = findChild(home, "tabLabel1")
            waitForRendering(home)
            compare(pages.nearestIndex, 0)
            compare(indicator.x, 4)

            mouseClick(sendLabel)

            tryCompare(pages, "currentIndex", 1)
            compare(pages.nearestIndex, 1)
            tryCompare(indicator, "x", indicator.parent.width / 2 + 4)

            // Dragging the pages back to Receive moves the indicator back.
            mouseDrag(pages, pages.width * 0.2, pages.height / 2, pages.width * 0.6, 0)

            tryCompare(pages, "nearestIndex", 0)
            tryCompare(indicator, "x", 4)
        }
    }
}
