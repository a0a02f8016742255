import QtQuick
import Wendrift

// A screen of the navigation stack. A screen reader names it as the keyboard comes into it,
// which tells the user where they are, and the stack gives the keyboard to `firstFocus`
// whenever the screen is shown.
Rectangle {
    // The control the keyboard starts on; the screen itself when none is named.
    property Item firstFocus: null

    color: Theme.background
    Accessible.role: Accessible.Pane
}
