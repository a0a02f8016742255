import QtQuick
import Wendrift

// The theme's filled button: brand fill, white label, corner radius 12, no shadow.
AppButton {
    id: control

    leftPadding: Theme.filledButtonHorizontalPadding
    rightPadding: Theme.filledButtonHorizontalPadding
    topPadding: Theme.filledButtonVerticalPadding
    bottomPadding: Theme.filledButtonVerticalPadding
    topInset: 0
    bottomInset: 0

    contentItem: AppText {
        text: control.text
        style: Theme.filledButtonLabel
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: Theme.filledButtonRadius
        color: control.down ? Qt.darker(Theme.brand, 1.15)
                            : control.hovered ? Qt.lighter(Theme.brand, 1.08) : Theme.brand

        FocusRing {
            shown: control.visualFocus
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
