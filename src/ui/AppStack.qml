import QtQuick
import QtQuick.Controls

// The navigation stack of the application: forward navigation with the fade-and-slide
// route, replacement with a fade-in of the new screen over the old one. The keyboard focus
// stays on the screen shown: each screen, as it comes, gets it on its first control.
StackView {
    id: stack

    // Set by AppRoutes.replace for the replacement about to run.
    property int replaceDuration: 500

    // Gives the keyboard to the shown screen's first control.
    function focusShownScreen() {
        if (!currentItem)
            return
        const screen = currentItem as AppScreen
        if (screen && screen.firstFocus && screen.firstFocus.visible)
            screen.firstFocus.forceActiveFocus()
        else
            currentItem.forceActiveFocus()
    }

    // A screen underneath is hidden but would go on taking keys: focus found in one moves to
    // the shown screen, whether a screen came in over it or it was left there afterwards. So
    // does focus left on nothing, as when a dialog closes over a control that has gone.
    function keepFocusOnShownScreen() {
        const focused = Window.activeFocusItem
        if (!focused || focused === Window.contentItem || focused === stack.parent) {
            focusShownScreen()
            return
        }
        for (let item = focused; item && currentItem; item = item.parent) {
            if (item === currentItem)
                return
            if (item === stack) {
                focusShownScreen()
                return
            }
        }
    }

    // The stack itself is no place for a screen reader to stop at.
    Accessible.ignored: true

    onCurrentItemChanged: focusShownScreen()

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
