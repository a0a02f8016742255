import QtQuick
import Wendrift

// "Done" at the end of a transfer: closes the screen.
PillButton {
    text: qsTr("Done")
    tint: Theme.success
    iconName: "check_circle"
    iconSize: 18
}
