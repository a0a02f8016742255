pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// The files chosen for a send, one row each, with their selection: a tap selects a row, a
// tap with Control (or Meta) adds it to the selection or takes it out. A row's cross
// removes that file; the trash button, or Delete, removes the selected ones. The rules and
// the texts are the model's; the row under the pointer only changes the look.
Item {
    id: fileList

    required property FileListModel model

    // "Add More": more files to add to these.
    signal addMoreRequested()
    // A tap on the list that no row took.
    signal blankTapped()
    // Selected files were removed; the message tells how many.
    signal selectionRemoved(string message)

    // The last row went while the keyboard was on it.
    signal focusLeft()

    function removeSelected() {
        const message = model.removeSelected()
        if (message !== "")
            selectionRemoved(message)
    }

    // Moves the keyboard to the row, as far as the list goes.
    function focusRow(row: int) {
        if (rows.count === 0) {
            focusLeft()
            return
        }
        const target = Math.max(0, Math.min(rows.count - 1, row))
        rows.positionViewAtIndex(target, ListView.Contain)
        const item = rows.itemAtIndex(target)
        if (item)
            item.forceActiveFocus()
    }

    // Moves the keyboard to a row once the list has settled after a removal.
    Timer {
        id: refocus

        property int row

        interval: 0
        onTriggered: fileList.focusRow(row)
    }

    Shortcut {
        sequence: "Delete"
        enabled: fileList.visible && fileList.enabled && fileList.model.selectedCount > 0
        onActivated: fileList.removeSelected()
    }
    Shortcut {
        sequence: "Ctrl+A"
        enabled: fileList.visible && fileList.enabled
        onActivated: fileList.model.selectAll()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing.l
            Layout.rightMargin: Theme.spacing.s
            Layout.topMargin: Theme.spacing.xsPlus
            Layout.bottomMargin: Theme.spacing.xsPlus
            spacing: 0

            AppText {
                objectName: "fileCount"
                text: fileList.model.countText
                style: Theme.titleSmall
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            AppText {
                objectName: "selectionText"
                Layout.leftMargin: Theme.spacing.xsPlus
                Layout.fillWidth: true
                text: fileList.model.selectionText
                style: Theme.selectionCount
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: text === ""
            }
            TextButton {
                objectName: "addMoreButton"
                text: qsTr("Add More")
                iconName: "add"
                labelStyle: Theme.compactTextButtonLabel
                leftPadding: Theme.spacing.s
                rightPadding: Theme.spacing.s
                topPadding: Theme.spacing.xs
                bottomPadding: Theme.spacing.xs
                onClicked: fileList.addMoreRequested()
            }
            IconButton {
                objectName: "removeSelectedButton"
                readonly property bool shown: fileList.model.selectedCount > 0

                implicitWidth: 36
                implicitHeight: 36
                iconName: "delete_outline"
                description: qsTr("Remove selected")
                iconSize: 18
                iconColor: Theme.danger
                enabled: shown
                opacity: shown ? 1 : 0
                visible: shown || opacity > 0
                onClicked: fileList.removeSelected()

                Behavior on opacity {
                    NumberAnimation { duration: Theme.duration.fast }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Theme.dividerThickness
            color: Theme.border
        }

        ListView {
            id: rows

            objectName: "fileRows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: Theme.spacing.sPlus
            clip: true
            spacing: Theme.spacing.xs
            model: fileList.model
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Files to send")

            ScrollBar.vertical: ScrollBar {}

            FocusInView {
                flickable: rows
            }

            // Rows take their own taps; what reaches the list is a tap beside them.
            TapHandler {
                onTapped: fileList.blankTapped()
            }

            delegate: Rectangle {
                id: row

                required property int index
                required property string name
                required property string sizeLabel
                required property bool selected
                readonly property bool hovered: pointer.hovered
                // The keyboard is on the row or on its cross.
                readonly property bool keyboardOn: activeFocus || cross.activeFocus
                // The row's index, kept once the row is removed and has none.
                property int place

                width: ListView.view.width
                implicitHeight: content.implicitHeight + 16
                radius: Theme.radius.s
                color: selected ? Theme.withAlpha(Theme.brand, Theme.alpha.subtle) : hovered ? Theme.surface : Theme.background
                border.width: activeFocus ? 2 : 1
                border.color: activeFocus ? Theme.brand
                              : selected ? Theme.withAlpha(Theme.brand, 0.45)
                              : hovered ? Theme.border : "transparent"
                activeFocusOnTab: true
                Accessible.role: Accessible.ListItem
                Accessible.name: name + ", " + sizeLabel
                Accessible.selectable: true
                Accessible.selected: selected
                Accessible.onPressAction: fileList.model.tap(index, false)

                onIndexChanged: if (index >= 0) place = index
                Component.onCompleted: place = index

                // A removed row that held the keyboard hands it to the row taking its place.
                ListView.onRemove: {
                    if (keyboardOn) {
                        refocus.row = place
                        refocus.restart()
                    }
                }

                Behavior on color {
                    ColorAnimation { duration: 120 }
                }
                Behavior on border.color {
                    ColorAnimation { duration: 120 }
                }

                Keys.onPressed: event => {
                    const modified = (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier)) !== 0
                    if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        fileList.model.tap(row.index, modified)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                        fileList.focusRow(row.index + (event.key === Qt.Key_Up ? -1 : 1))
                        event.accepted = true
                    }
                }

                HoverHandler {
                    id: pointer

                    cursorShape: Qt.PointingHandCursor
                }
                // Every click is a tap, also the second of a double click. A click leaves the
                // keyboard focus where it was, so the focus ring marks keyboard use only.
                MouseArea {
                    function tap(mouse: MouseEvent) {
                        fileList.model.tap(row.index, (mouse.modifiers & (Qt.ControlModifier | Qt.MetaModifier)) !== 0)
                    }

                    anchors.fill: parent
                    onClicked: mouse => tap(mouse)
                    onDoubleClicked: mouse => tap(mouse)
                }

                RowLayout {
                    id: content

                    anchors.fill: parent
                    anchors.leftMargin: Theme.spacing.m
                    anchors.rightMargin: Theme.spacing.xs
                    spacing: Theme.spacing.sPlus

                    Icon {
                        name: "insert_drive_file"
                        size: 18
                        color: row.selected ? Theme.brand : Theme.secondary

                        Behavior on color {
                            ColorAnimation { duration: 120 }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: Theme.spacing.s
                        Layout.bottomMargin: Theme.spacing.s
                        spacing: 1

                        AppText {
                            objectName: "fileName"
                            Layout.fillWidth: true
                            text: row.name
                            style: row.selected ? Theme.fileRowNameSelected : Theme.fileRowName
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: row.sizeLabel
                            style: Theme.bodySmall
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    IconButton {
                        id: cross

                        objectName: "removeFileButton"
                        readonly property bool shown: row.selected || row.hovered || row.keyboardOn

                        implicitWidth: 28
                        implicitHeight: 28
                        iconName: "close"
                        iconSize: 14
                        iconColor: Theme.muted
                        description: qsTr("Remove %1").arg(row.name)
                        enabled: shown
                        opacity: shown ? 1 : 0
                        visible: shown || opacity > 0
                        onClicked: fileList.model.removeRow(row.index)

                        Behavior on opacity {
                            NumberAnimation { duration: 120 }
                        }
                    }
                }
            }
        }
    }
}
