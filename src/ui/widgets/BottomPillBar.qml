pragma ComponentBehavior: Bound
import QtQuick
import Wendrift

// The tab switcher at the bottom of the home screen: a pill with a sliding indicator under
// the shown tab. A tap on either half asks for that tab.
Rectangle {
    id: bar

    required property int currentTab
    signal tabRequested(int index)

    implicitHeight: 52
    radius: height / 2
    color: Theme.surface
    border.width: 1
    border.color: Theme.border

    Rectangle {
        id: indicator

        objectName: "pillIndicator"
        x: bar.currentTab === 0 ? 4 : bar.width / 2 + 4
        y: 4
        width: bar.width / 2 - 8
        height: bar.height - 8
        radius: height / 2
        color: Theme.text

        Behavior on x {
            NumberAnimation { duration: 300; easing.type: Easing.OutBack }
        }
    }

    Row {
        anchors.fill: parent

        Repeater {
            model: [qsTr("Receive"), qsTr("Send")]

            Item {
                id: half

                required property string modelData
                required property int index

                width: bar.width / 2
                height: bar.height

                AppText {
                    anchors.centerIn: parent
                    text: half.modelData
                    style: Theme.tabLabel
                    objectName: "tabLabel" + half.index
                    color: half.index === bar.currentTab ? Theme.background : Theme.secondary

                    Behavior on color {
                        ColorAnimation { duration: 200 }
                    }
                }
                TapHandler {
                    onTapped: bar.tabRequested(half.index)
                }
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
            }
        }
    }
}
