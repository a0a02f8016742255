import QtQuick
import Wendrift

// Page 0 of the home screen: receiving files.
Item {
    AppText {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: 24
        anchors.topMargin: 8
        text: qsTr("Receive")
        style: Theme.titleLarge
    }
}
