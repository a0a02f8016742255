import QtQuick
import QtTest
import Wendrift

// The pill bar asks for the tab whose half was tapped, and its indicator and labels follow
// the shown tab.
Item {
    id: scene

    width: 400
    height: 100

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
