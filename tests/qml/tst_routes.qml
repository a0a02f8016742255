import QtQuick
import QtQuick.Controls
import QtTest
import Wendrift

// A screen opened over another and closed again leaves the one below where it was, and
// the keyboard focus stays on the screen shown.
Item {
    id: scene

    width: 400
    height: 600

    TestCase {
        name: "Routes"
        when: windowShown

        Component {
            id: stackComponent

            AppStack {}
        }

        Component {
            id: focusableScreen

            Rectangle {
                Button {
                    property int presses: 0

                    objectName: "button"
                    text: "Press"
                    onClicked: presses++
                }
            }
        }

        Component {
            id: screenComponent

            Rectangle {
                color: "steelblue"
            }
        }

        function init() {
            failOnWarning(/.*/)
        }

        function test_pushThenPop() {
            const stack = createTemporaryObject(stackComponent, scene, { width: 400, height: 600 })
            const below = stack.push(screenComponent, {}, StackView.Immediate)

            const above = AppRoutes.push(stack, screenComponent, {})

            verify(stack.busy, "the push is animated")
            tryCompare(stack, "busy", false)
            compare(above.x, 0)
            compare(above.opacity, 1)
            fuzzyCompare(below.x, -0.04 * 400, 0.01)

            stack.pop()

            verify(stack.busy, "the pop is animated")
            tryCompare(stack, "busy", false)
            compare(stack.currentItem, below)
            compare(below.x, 0)
            compare(below.opacity, 1)
            verify(below.visible)
        }

        // Keys go to the screen shown: the focus leaves a screen once another covers it, and
        // focus given to the covered one later moves to the shown one.
        function test_focusOnTheShownScreen() {
            const stack = createTemporaryObject(stackComponent, scene, { width: 400, height: 600 })
            const below = stack.push(focusableScreen, {}, StackView.Immediate)
            const button = findChild(below, "button")
            button.forceActiveFocus()

            const above = AppRoutes.push(stack, focusableScreen, {})

            verify(above.activeFocus)
            tryCompare(stack, "busy", false)
            button.forceActiveFocus()
            verify(above.activeFocus)
            keyClick(Qt.Key_Space)
            compare(button.presses, 0)

            stack.pop()

            verify(below.activeFocus)
        }

        function test_replaceFadesIn() {
            const stack = createTemporaryObject(stackComponent, scene, { width: 400, height: 600 })
            const first = stack.push(screenComponent, {}, StackView.Immediate)

            const next = AppRoutes.replace(stack, screenComponent, {}, 450)

            compare(stack.replaceDuration, 450)
            verify(next.opacity < 1, "the new screen fades in")
            tryCompare(stack, "busy", false)
            compare(next.opacity, 1)
            compare(stack.depth, 1)
            compare(stack.currentItem, next)
            verify(first !== next)
        }
    }
}
