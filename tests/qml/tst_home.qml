import QtQuick
import QtQuick.Controls
import QtTest
import Wendrift

// The pill bar and the paged tabs move together, whichever of them the user works, and the
// keyboard's shortcuts reach them.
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

        Component {
            id: stackComponent

            AppStack {}
        }

        function init() {
            failOnWarning(/.*/)
        }

        // Ctrl+1 and Ctrl+2 switch the tabs and Ctrl+, opens the settings while the home screen
        // is shown, not while another screen covers it. The page out of view is hidden, so
        // that Tab does not reach its controls.
        function test_shortcuts() {
            const stack = createTemporaryObject(stackComponent, scene, { width: 420, height: 820 })
            const home = stack.push(homeComponent, {}, StackView.Immediate)
            const bar = findChild(home, "pillBar")
            const receivePage = findChild(home, "ownCode")
            const sendPage = findChild(home, "refreshButton")
            waitForRendering(home)
            verify(receivePage.visible && !sendPage.visible)

            keySequence("Ctrl+2")
            compare(bar.currentTab, 1)
            tryVerify(() => sendPage.visible && !receivePage.visible)
            keySequence("Ctrl+1")
            compare(bar.currentTab, 0)
            tryVerify(() => receivePage.visible && !sendPage.visible)

            keySequence("Ctrl+,")
            compare(stack.depth, 2)
            compare(stack.currentItem.objectName, "settingsScreen")
            tryCompare(stack, "busy", false)
            keySequence("Ctrl+2")
            keySequence("Ctrl+,")
            compare(bar.currentTab, 0)
            compare(stack.depth, 2)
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
