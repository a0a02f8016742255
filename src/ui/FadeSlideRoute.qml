import QtQuick

// The page transition of forward navigation. The incoming screen fades in while it slides
// from 8 % of the width on the right to its place (300 ms, ease-out cubic); the screen it
// covers slides 4 % to the left (ease-in cubic). Closing (240 ms) runs the same curves
// backwards, which leaves the covered screen exactly where it was.
QtObject {
    id: route

    required property real width

    readonly property Transition pushEnter: Transition {
        NumberAnimation {
            property: "x"; from: 0.08 * route.width; to: 0
            duration: Theme.duration.slow; easing.type: Easing.OutCubic
        }
        NumberAnimation {
            property: "opacity"; from: 0; to: 1
            duration: Theme.duration.slow; easing.type: Easing.OutCubic
        }
    }
    readonly property Transition pushExit: Transition {
        NumberAnimation {
            property: "x"; from: 0; to: -0.04 * route.width
            duration: Theme.duration.slow; easing.type: Easing.InCubic
        }
    }
    readonly property Transition popEnter: Transition {
        NumberAnimation {
            property: "x"; from: -0.04 * route.width; to: 0
            duration: 240; easing.type: Easing.OutCubic
        }
    }
    readonly property Transition popExit: Transition {
        NumberAnimation {
            property: "x"; from: 0; to: 0.08 * route.width
            duration: 240; easing.type: Easing.InCubic
        }
        NumberAnimation {
            property: "opacity"; from: 1; to: 0
            duration: 240; easing.type: Easing.InCubic
        }
    }
}
