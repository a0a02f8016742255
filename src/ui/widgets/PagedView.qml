import QtQuick
import QtQuick.Controls

// A horizontally paged view that can also be moved to a page by code, with the duration
// and curve the caller asks for. Only its pages' controls take the keyboard focus, and a
// screen reader meets the pages themselves: Qt would expose the view as a tab list.
SwipeView {
    id: view

    // Qt puts the view in the Tab chain whatever its focus policy.
    activeFocusOnTab: false
    Accessible.ignored: true

    // The page nearest to the middle of the view, also while it moves.
    readonly property int nearestIndex: width > 0 ? Math.round(pageList.contentX / width) : 0
    readonly property ListView pageList: contentItem as ListView

    // A drag came to rest on a page.
    signal settled(int index)

    function scrollTo(index: int, duration: int, easingType: int) {
        slide.stop()
        slide.targetIndex = index
        if (Math.abs(view.pageList.contentX - index * width) < 0.5) {
            view.currentIndex = index
            return
        }
        slide.from = view.pageList.contentX
        slide.to = index * width
        slide.duration = duration
        slide.easing.type = easingType
        slide.start()
    }

    contentItem: ListView {
        model: view.contentModel
        interactive: view.interactive
        currentIndex: view.currentIndex
        focus: view.focus
        spacing: view.spacing
        orientation: ListView.Horizontal
        // The pages stay in their order in a mirrored layout, each at its index × width, which
        // the paging above counts on; what each page holds is mirrored all the same.
        layoutDirection: LayoutMirroring.enabled ? Qt.RightToLeft : Qt.LeftToRight
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: 0
        preferredHighlightEnd: 0
        highlightMoveDuration: 250
        maximumFlickVelocity: 4 * width

        onMovementEnded: view.settled(view.nearestIndex)
    }

    NumberAnimation {
        id: slide

        property int targetIndex: 0

        target: view.pageList
        property: "contentX"
        onFinished: view.currentIndex = targetIndex
    }
}
