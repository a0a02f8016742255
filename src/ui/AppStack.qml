import QtQuick
import QtQuick.Controls

// The navigation stack of the application: forward navigation with the fade-and-slide
// route, replacement with a fade-in of the new screen over the old one. The keyboard focus
// stays on the screen shown.
StackView {
    id: stack

    // Set by AppRoutes.replace for the replacement about to run.
    property int replaceDuration: 500

    // A screen underneath is hidden but would go on taking keys: focus found in one moves to
    // the shown screen, whether a screen came in over it or it was left there afterwards.
    function keepFocusOnShownScreen() {
        for (let item = Window.activeFocusItem; item && currentItem; item = item.parent) {
            if (item === currentItem)
                return
            if (item === stack) {
                currentItem.forceActiveFocus()
                return
            }
        }
    }

    onCurrentItemChanged: keepFocusOnShownScreen()

    Connections {
        target: stack.Window.window

        function onActiveFocusItemChanged() {
            stack.keepFocusOnShownScreen()
        }
    }

    readonly property FadeSlideRoute route: FadeSlideRoute {
        width: stack.width
    }

    pushEnter: route.pushEnter
    pushExit: route.pushExit
    popEnter: route.popEnter
    popExit: route.popExit
    replaceEnter: Transition {
        NumberAnimation {
            property: "opacity"; from: 0; to: 1
            duration: stack.replaceDuration; easing.type: Easing.OutCubic
        }
    }
    // The replaced screen stays under the new one until that has faded in.
    replaceExit: Transition {
        PauseAnimation { duration: stack.replaceDuration }
    }
}
