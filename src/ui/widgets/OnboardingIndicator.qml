pragma ComponentBehavior: Bound
import QtQuick
import Wendrift

// Bars for the onboarding pages: the current one long and solid, the others short and faint.
Row {
    id: indicator

    required property int currentIndex
    property int count: 3

    spacing: Theme.spacing.s
    leftPadding: Theme.spacing.xs
    rightPadding: Theme.spacing.xs
    Accessible.role: Accessible.StaticText
    Accessible.name: label(currentIndex)

    // "Page 2 of 3" for the page of that index.
    function label(index: int): string {
        return qsTr("Page %1 of %2").arg(index + 1).arg(count)
    }

    Repeater {
        model: indicator.count
        Rectangle {
            required property int index
            readonly property bool current: index === indicator.currentIndex

            width: current ? 22 : 7
            height: 7
            radius: height / 2
            color: current ? Theme.brand : Theme.withAlpha(Theme.brand, 0.25)

            Behavior on width {
                NumberAnimation { duration: 280; easing.type: Easing.InOutCubic }
            }
            Behavior on color {
                ColorAnimation { duration: 280; easing.type: Easing.InOutCubic }
            }
        }
    }
}
