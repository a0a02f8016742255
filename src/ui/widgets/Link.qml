import QtQuick
import Wendrift

// Something that opens a web page. A plain item rather than a Controls button, which Qt
// would expose as a button whatever role it is given: a screen reader is to hear a link.
// Tab reaches it and rings it; a tap, Space or Enter activates it. What it shows goes
// inside it, sized by the user.
Rectangle {
    id: link

    required property string text
    readonly property bool down: tap.pressed
    readonly property bool hovered: hover.hovered

    signal activated()

    color: "transparent"
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onPressAction: activated()

    Keys.onSpacePressed: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()

    FocusRing {
        shown: link.activeFocus
    }

    TapHandler {
        id: tap

        onTapped: link.activated()
    }
    HoverHandler {
        id: hover

        cursorShape: Qt.PointingHandCursor
    }
}
