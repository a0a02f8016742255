pragma ComponentBehavior: Bound
import QtQuick
import Wendrift

// The tab switcher at the bottom of the home screen: a pill with a sliding indicator under
// the shown tab. Each half is a tab of its own: a tap, or Space or Enter while it has the
// keyboard focus, asks for that tab; Left and Right move the focus between the halves.
Rectangle {
    id: bar

    required property int currentTab
    // The half of the shown tab.
    readonly property Item shownTab: halves.count > currentTab ? halves.itemAt(currentTab) : null
    signal tabRequested(int index)

    implicitHeight: 52
    radius: height / 2
    color: Theme.surface
    border.width: 1
    border.color: Theme.border
    Accessible.role: Accessible.PageTabList
    Accessible.name: qsTr("Home tabs")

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
            NumberAnimation { duration: Theme.duration.slow; easing.type: Easing.OutBack }
        }
    }

    Row {
        anchors.fill: parent

        Repeater {
            id: halves

            model: [qsTr("Receive"), qsTr("Send")]

            // A plain item rather than a Controls button: Qt gives its buttons a button role
            // of their own, and a screen reader is to hear a page tab.
            Rectangle {
                id: half

                required property string modelData
                required property int index
                readonly property bool selected: index === bar.currentTab

                objectName: "tab" + index
                width: bar.width / 2
                height: bar.height
                radius: height / 2
                color: "transparent"
                activeFocusOnTab: true
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.focusable: true
                Accessible.selectable: true
                Accessible.selected: selected
                Accessible.onPressAction: bar.tabRequested(index)

                Keys.onSpacePressed: bar.tabRequested(index)
                Keys.onReturnPressed: bar.tabRequested(index)
                Keys.onEnterPressed: bar.tabRequested(index)
                Keys.onLeftPressed: halves.itemAt(0).forceActiveFocus(Qt.BacktabFocusReason)
                Keys.onRightPressed: halves.itemAt(1).forceActiveFocus(Qt.TabFocusReason)

                AppText {
                    objectName: "tabLabel" + half.index
                    anchors.fill: parent
                    text: half.modelData
                    style: Theme.tabLabel
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: half.selected ? Theme.background : Theme.secondary
                    Accessible.ignored: true

                    Behavior on color {
                        ColorAnimation { duration: Theme.duration.medium }
                    }
                }
                // The ring sits just outside the indicator, inside the pill's edge.
                FocusRing {
                    shown: half.activeFocus
                    gap: -2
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
