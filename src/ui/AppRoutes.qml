pragma Singleton
import QtQuick
import QtQuick.Controls

// How one screen leads to another. Forward navigation pushes the next screen with the
// stack's fade-and-slide transition; the splash and the onboarding screen replace
// themselves, fading the next screen in.
QtObject {
    // Opens the screen over the current one; answers the screen opened.
    function push(stack: AppStack, screen: Component, properties: var): Item {
        return stack.push(screen, properties, StackView.PushTransition)
    }

    // Puts the screen in place of the current one, fading it in over `duration` ms;
    // going back does not return to the screen replaced.
    function replace(stack: AppStack, screen: Component, properties: var, duration: int): Item {
        stack.replaceDuration = duration
        return stack.replace(stack.currentItem, screen, properties, StackView.ReplaceTransition)
    }
}
