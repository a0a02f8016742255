pragma ComponentBehavior: Bound
import QtQuick
import Wendrift

// Three brand dots whose light travels along the row and back (900 ms each way).
Row {
    id: dots

    property real progress

    spacing: Theme.spacing.s
    leftPadding: Theme.spacing.xs
    rightPadding: Theme.spacing.xs

    SequentialAnimation on progress {
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 900 }
        NumberAnimation { from: 1; to: 0; duration: 900 }
    }

    // Dot i rises over the part of the cycle from 0.2 i to 0.6 + 0.2 i, ease-in-out.
    function rise(index: int): real {
        const begin = 0.2 * index
        const end = Math.min(1, 0.6 + 0.2 * index)
        const t = Math.max(0, Math.min(1, (progress - begin) / (end - begin)))
        return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2
    }

    Repeater {
        model: 3
        Rectangle {
            required property int index
            width: 6
            height: 6
            radius: height / 2
            color: Theme.brand
            opacity: 0.3 + 0.7 * dots.rise(index)
        }
    }
}
