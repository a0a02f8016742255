import QtQuick
import Wendrift

// A screen of the navigation stack. A screen reader names it as the keyboard comes into it,
// which tells the user where they are, and the stack gives the keyboard to `firstFocus`
// whenever the screen is shown. In a right-to-left language the screen is laid out mirrored.
Rectangle {
    // The control the keyboard starts on; the screen itself when none is named.
    property Item firstFocus: null

    color: Theme.background
    // (qmllint here does not know the application's layoutDirection.)
    LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft // qmllint disable
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.Pane
}
