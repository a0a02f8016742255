import QtQuick
import QtTest
import Wendrift

// The pill bar asks for the tab whose half was tapped or pressed from the keyboard, and its
// indicator and labels follow the shown tab.
Item {
    id: scene

    width: 400
    height: 100

    // Where the focus starts, so that Tab goes on to the bar.
    Item {
        id: start

        activeFocusOnTab: true
    }

    TestCase {
        name: "BottomPillBar"
        when: windowShown

        Component {
            id: barComponent

            BottomPillBar {
                width: 352
                currentTab: 0
            }
        }

        SignalSpy {
            id: requests

            signalName: "tabRequested"
        }

        function init() {
            failOnWarning(/.*/)
            requests.clear()
        }

        function test_tapAsksForTab_data() {
            return [
                { tag: "Receive label", at: 0.25, tab: 0 },
                { tag: "left end", at: 0.04, tab: 0 },
                { tag: "Send label", at: 0.75, tab: 1 },
                { tag: "just right of the middle", at: 0.55, tab: 1 },
                { tag: "right end", at: 0.96, tab: 1 }
            ]
        }

        function test_tapAsksForTab(data) {
            const bar = createTemporaryObject(barComponent, scene)
            requests.target = bar

            mouseClick(bar, bar.width * data.at, bar.height / 2)

            compare(requests.count, 1)
            compare(requests.signalArguments[0][0], data.tab)
        }

        // Each half is a named tab that says whether it is the one shown; Tab reaches them,
        // Left and Right move between them, and Space, Return or Enter asks for the focused
        // one, as does a screen reader's press.
        function test_keyboard() {
            const bar = createTemporaryObject(barComponent, scene)
            requests.target = bar
            const receive = findChild(bar, "tab0")
            const send = findChild(bar, "tab1")
            compare(bar.Accessible.role, Accessible.PageTabList)
            verify(bar.Accessible.name !== "")
            // The role Qt exposes for them is checked by the accessibility walker.
            for (const [tab, name] of [[receive, "Receive"], [send, "Send"]]) {
                compare(tab.Accessible.name, name)
                verify(tab.Accessible.selectable)
            }
            verify(receive.Accessible.selected && !send.Accessible.selected)
            start.forceActiveFocus()

            keyClick(Qt.Key_Tab)
            verify(receive.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(send.activeFocus)
            keyClick(Qt.Key_Left)
            verify(receive.activeFocus)
            keyClick(Qt.Key_Right)
            verify(send.activeFocus)
            compare(requests.count, 0, "moving the focus asks for nothing")

            for (const key of [Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter])
                keyClick(key)
            receive.Accessible.pressAction()
            compare(requests.signalArguments.map(args => args[0]), [1, 1, 1, 0])

            bar.currentTab = 1
            verify(send.Accessible.selected && !receive.Accessible.selected)
        }

        function test_indicatorFollowsTab() {
            const bar = createTemporaryObject(barComponent, scene)
            const indicator = findChild(bar, "pillIndicator")
            const receive = findChild(bar, "tabLabel0")
            const send = findChild(bar, "tabLabel1")
            compare(indicator.x, 4)
            compare(indicator.width, bar.width / 2 - 8)
            verify(Qt.colorEqual(receive.color, Theme.background))
            verify(Qt.colorEqual(send.color, Theme.secondary))

            bar.currentTab = 1

            tryCompare(indicator, "x", bar.width / 2 + 4)
            tryVerify(() => Qt.colorEqual(send.color, Theme.background))
            tryVerify(() => Qt.colorEqual(receive.color, Theme.secondary))

            bar.currentTab = 0

            tryCompare(indicator, "x", 4)
        }
    }
}
