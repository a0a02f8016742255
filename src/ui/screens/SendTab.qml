import QtQuick
import Wendrift

// Page 1 of the home screen: sending files to a nearby device.
Item {
    AppText {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: 24
        anchors.topMargin: 8
        text: qsTr("Send")
        style: Theme.titleLarge
    }
}
