pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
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
        // Under the first half on the left, or on the right where the layout is mirrored.
        x: (bar.currentTab === 0) !== bar.LayoutMirroring.enabled ? 4 : bar.width / 2 + 4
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

            // Qt's own tab button: the only Controls button a screen reader hears as a page
            // tab, since Qt gives each button type its role whatever QML sets. The shown tab
            // is the controller's to choose, so a press asks for it rather than checking it.
            TabButton {
                id: half

                required property string modelData
                required property int index
                readonly property bool selected: index === bar.currentTab

                objectName: "tab" + index
                width: bar.width / 2
                height: bar.height
                padding: 0
                checkable: false
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData
                Accessible.selectable: true
                Accessible.selected: selected
                Accessible.onPressAction: bar.tabRequested(index)

                onClicked: bar.tabRequested(index)
                Keys.onReturnPressed: bar.tabRequested(index)
                Keys.onEnterPressed: bar.tabRequested(index)
                Keys.onLeftPressed: halves.itemAt(0).forceActiveFocus(Qt.BacktabFocusReason)
                Keys.onRightPressed: halves.itemAt(1).forceActiveFocus(Qt.TabFocusReason)

                contentItem: AppText {
                    objectName: "tabLabel" + half.index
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
                // The ring sits just outside the indicator, inside the pill's edge; it shows
                // for the keyboard only, not for a screen that gives the tab its focus.
                background: Rectangle {
                    radius: height / 2
                    color: "transparent"

                    FocusRing {
                        shown: half.visualFocus
                        gap: -2
                    }
                }

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
            }
        }
    }
}
