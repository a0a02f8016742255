import QtQuick
import QtQuick.Controls
import QtTest
import Wendrift
import WendriftTest

// The history screen as a person sees it: a row per ended transfer with its direction, peer,
// file, size and status chip; long names cut while the chip and the remove button stay; the
// back arrow and Escape closing it; removing a record, the question before clearing all, and
// the empty state once nothing is left.
Item {
    id: scene

    width: 420
    height: 820

    Component {
        id: screenComponent

        HistoryScreen {}
    }

    Component {
        id: belowComponent

        Item {}
    }

    // The screen is shown as the app shows it: pushed over the settings, popped to go back.
    AppStack {
        id: stack

        anchors.fill: parent
    }

    // Half a pixel either way for positions and sizes.
    readonly property real tolerance: 0.5

    TestCase {
        name: "HistoryScreen"
        when: windowShown

        // Newest first, as stored; the running transfer among them is held but never listed.
        readonly property var records: [
            { fileName: "report.pdf", fileSize: 2048, status: "completed", bytesTransferred: 2048,
              direction: "sending", peerName: "Office Laptop" },
            { fileName: "clip.mkv", fileSize: 3000, status: "failed", bytesTransferred: 10,
              direction: "receiving", peerName: "Alice", errorMessage: "Connection lost" },
            { fileName: "big.iso", fileSize: 9000, status: "inProgress", bytesTransferred: 100,
              direction: "receiving", peerName: "Alice" },
            { fileName: "song.flac", fileSize: 500, status: "cancelled", bytesTransferred: 0,
              direction: "sending", peerName: "<b>Bob</b>" },
            { fileName: "holiday-photos-from-the-mountains-and-the-lake-final-version-2.zip",
              fileSize: 5000000, status: "completed", bytesTransferred: 5000000, direction: "receiving",
              peerName: "The workstation in the second floor meeting room by the window" },
        ]
        readonly property int listed: 4

        function initTestCase() {
            Fixtures.loadHistory(records)
        }

        function init() {
            failOnWarning(/.*/)
        }

        function cleanup() {
            stack.clear(StackView.Immediate)
            scene.width = 420
        }

        function showScreen() {
            stack.push(belowComponent, {}, StackView.Immediate)
            const screen = AppRoutes.push(stack, screenComponent, {})
            verify(screen)
            // A stack in a transition takes no input.
            tryCompare(stack, "busy", false)
            waitForRendering(screen)
            return screen
        }

        function rowAt(screen, index) {
            const list = findChild(screen, "historyList")
            list.positionViewAtIndex(index, ListView.Contain)
            list.forceLayout()
            const row = list.itemAtIndex(index)
            verify(row, "row " + index)
            return row
        }

        function fileNames(screen) {
            const list = findChild(screen, "historyList")
            const names = []
            for (let i = 0; i < list.count; ++i)
                names.push(rowAt(screen, i).fileName)
            return names
        }

        // The item's left and right edges lie within the row.
        function verifyInsideRow(row, item, what) {
            verify(item.visible, what + " is shown")
            const left = item.mapToItem(row, 0, 0).x
            verify(left >= -tolerance && left + item.width <= row.width + tolerance,
                   what + " spans " + left + ".." + (left + item.width) + " of " + row.width)
        }

        function test_closes_data() {
            return [
                { tag: "back arrow", key: 0 },
                { tag: "Escape", key: Qt.Key_Escape },
            ]
        }

        function test_closes(data) {
            const screen = showScreen()
            compare(stack.depth, 2)
            if (data.key)
                keyClick(data.key)
            else
                mouseClick(findChild(screen, "backButton"))
            tryCompare(stack, "depth", 1)
        }

        function test_endedTransfersAsRows_data() {
            return [
                { tag: "sent, done", index: 0, prefix: "to:  ", peer: "Office Laptop",
                  details: "report.pdf  ·  2.0 KB", chip: "Done", chipColour: Theme.success,
                  arrow: "north_east", arrowColour: Theme.brand },
                { tag: "received, failed", index: 1, prefix: "from:  ", peer: "Alice",
                  details: "clip.mkv  ·  2.9 KB", chip: "Failed", chipColour: Theme.danger,
                  arrow: "south_west", arrowColour: Theme.success },
                { tag: "sent, cancelled, markup shown as typed", index: 2, prefix: "to:  ", peer: "<b>Bob</b>",
                  details: "song.flac  ·  500 B", chip: "Cancelled", chipColour: Theme.warning,
                  arrow: "north_east", arrowColour: Theme.brand },
            ]
        }

        function test_endedTransfersAsRows(data) {
            const screen = showScreen()
            compare(fileNames(screen), ["report.pdf", "clip.mkv", "song.flac",
                                        records[4].fileName])
            verify(findChild(screen, "clearAllButton").visible)
            verify(!findChild(screen, "emptyHistory").visible)

            const row = rowAt(screen, data.index)
            compare(findChild(row, "peerPrefix").text, data.prefix)
            const peer = findChild(row, "peerName")
            compare(peer.text, data.peer)
            compare(peer.textFormat, Text.PlainText)
            compare(peer.truncated, false)
            compare(findChild(row, "details").text, data.details)
            const chip = findChild(row, "statusChip")
            const chipLabel = findChild(chip, "statusChipLabel")
            compare(chipLabel.text, data.chip)
            verify(Qt.colorEqual(chipLabel.color, data.chipColour), chipLabel.color)
            verify(Qt.colorEqual(chip.color, Theme.withAlpha(data.chipColour, 0.12)), chip.color)
            const arrow = findChild(row, "directionIcon")
            compare(arrow.name, data.arrow)
            verify(Qt.colorEqual(arrow.color, data.arrowColour), arrow.color)
        }

        function test_longNamesElided_data() {
            return [
                { tag: "420 wide", width: 420 },
                { tag: "360 wide", width: 360 },
            ]
        }

        function test_longNamesElided(data) {
            scene.width = data.width
            const screen = showScreen()
            const row = rowAt(screen, 3)
            const peer = findChild(row, "peerName")
            const details = findChild(row, "details")
            compare(peer.lineCount, 1)
            verify(peer.truncated, "the peer name is cut")
            compare(details.lineCount, 1)
            verify(details.truncated, "the file name is cut")
            verifyInsideRow(row, peer, "peer name")
            verifyInsideRow(row, details, "file line")
            const chip = findChild(row, "statusChip")
            const remove = findChild(row, "removeButton")
            verifyInsideRow(row, chip, "status chip")
            verifyInsideRow(row, remove, "remove button")
            verify(peer.mapToItem(row, 0, 0).x + peer.width <= chip.mapToItem(row, 0, 0).x + tolerance,
                   "the peer name ends before the chip")
            verify(chip.mapToItem(row, 0, 0).x + chip.width <= remove.mapToItem(row, 0, 0).x + tolerance,
                   "the chip ends before the remove button")
            compare(findChild(chip, "statusChipLabel").truncated, false)
        }

        // What Tab lands on next, by its accessible name.
        function tabTo() {
            keyClick(Qt.Key_Tab)
            const item = scene.Window.activeFocusItem
            verify(item, "something holds the keyboard")
            return item.Accessible.name
        }

        // With keys alone: the screen opens with the keyboard on Back, and Tab goes through
        // the rows and their remove buttons in reading order; Enter on "Clear all" asks,
        // Escape answers no and leaves the keyboard on the button, the screen still open.
        function test_keyboard() {
            const screen = showScreen()
            const names = [scene.Window.activeFocusItem.Accessible.name]
            for (let i = 0; i < 5; ++i)
                names.push(tabTo())
            compare(names, ["Back", "Clear all", "to: Office Laptop, report.pdf  ·  2.0 KB, Done",
                            "Remove report.pdf  ·  2.0 KB, sent to Office Laptop, Done",
                            "from: Alice, clip.mkv  ·  2.9 KB, Failed",
                            "Remove clip.mkv  ·  2.9 KB, received from Alice, Failed"])

            const clearAll = findChild(screen, "clearAllButton")
            const dialog = findChild(screen, "clearDialog")
            clearAll.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "opened", true)
            // Return pressed twice clears nothing: the question opens on "Cancel".
            verify(findChild(dialog.footer, "declineButton").activeFocus, "the question opens on Cancel")
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            compare(findChild(screen, "historyList").count, listed)
            verify(clearAll.activeFocus, "the keyboard is back on Clear all")
            compare(stack.depth, 2)
        }

        // Sorts last: it empties the history the others read.
        function test_removingAndClearing() {
            const screen = showScreen()
            const clearAll = findChild(screen, "clearAllButton")
            const dialog = findChild(screen, "clearDialog")

            // A row's remove button takes its record at once.
            mouseClick(findChild(rowAt(screen, 1), "removeButton"))
            compare(fileNames(screen), ["report.pdf", "song.flac", records[4].fileName])

            // "Cancel" keeps everything.
            mouseClick(clearAll)
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "declineButton"))
            tryCompare(dialog, "visible", false)
            compare(findChild(screen, "historyList").count, listed - 1)

            // "Clear all" leaves the empty state, without the button.
            mouseClick(clearAll)
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "confirmButton"))
            tryCompare(findChild(screen, "emptyHistory"), "visible", true)
            compare(findChild(screen, "historyList").visible, false)
            compare(clearAll.visible, false)
        }
    }
}
