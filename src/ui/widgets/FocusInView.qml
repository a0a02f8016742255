import QtQuick
import Wendrift

// Scrolls a flickable so that the item holding the keyboard focus, when it lies inside,
// shows whole: Tab moves the focus, never the view.
QtObject {
    id: follower

    required property Flickable flickable
    // Room kept between the item and the edge it was brought to.
    property real margin: Theme.spacing.m

    function reveal(item: Item) {
        const content = flickable.contentItem
        let inside = item
        while (inside && inside !== content)
            inside = inside.parent
        if (!inside)
            return
        const top = item.mapToItem(content, 0, 0).y - margin
        const bottom = top + item.height + 2 * margin
        const lowest = flickable.originY + flickable.contentHeight + flickable.bottomMargin
                       - flickable.height
        if (top < flickable.contentY)
            flickable.contentY = Math.max(flickable.originY - flickable.topMargin, top)
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = Math.max(flickable.contentY, Math.min(lowest, bottom - flickable.height))
    }

    readonly property Connections watch: Connections {
        target: follower.flickable.Window.window

        function onActiveFocusItemChanged() {
            follower.reveal(follower.flickable.Window.activeFocusItem)
        }
    }
}
