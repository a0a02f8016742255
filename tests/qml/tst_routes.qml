import QtQuick
import QtQuick.Controls
import QtTest
import Wendrift

// A screen opened over another and closed again leaves the one below where it was.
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
