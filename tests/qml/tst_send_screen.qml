import QtQuick
import QtQuick.Controls
import QtTest
import Wendrift
import WendriftTest

// The send screen before sending, as a person sees and clicks it: the bottom button's text,
// the empty zone, the file list's selection with its trash button and snack bar, a row's
// cross, and where a tap opens the file dialog.
Item {
    id: scene

    width: 420
    height: 820

    Component {
        id: screenComponent

        SendScreen {}
    }

    Component {
        id: homeComponent

        Item {}
    }

    // The screen is shown as the app shows it: pushed over another, and popped to go back.
    StackView {
        id: stack

        anchors.fill: parent
    }

    TestCase {
        name: "SendScreen"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            Fixtures.setPickedFiles([])
        }

        function cleanup() {
            stack.clear(StackView.Immediate)
        }

        function showScreen(names) {
            stack.push(homeComponent, {}, StackView.Immediate)
            const screen = stack.push(screenComponent, {
                peer: Fixtures.peer("Office Laptop", "192.168.1.5", "windows"),
                initialFiles: Fixtures.files(names)
            }, StackView.Immediate)
            verify(screen)
            // A stack in a transition takes no input.
            tryCompare(stack, "busy", false)
            tryCompare(screen, "isTop", true)
            waitForRendering(screen)
            // The pointer rests on the target line, away from every row.
            mouseMove(findChild(screen, "targetText"), 1, 1)
            return screen
        }

        function rowAt(screen, index) {
            const rows = findChild(screen, "fileRows")
            rows.forceLayout()
            const row = rows.itemAtIndex(index)
            verify(row, "row " + index)
            return row
        }

        function fileNames(screen) {
            const rows = findChild(screen, "fileRows")
            const names = []
            for (let i = 0; i < rows.count; ++i)
                names.push(findChild(rowAt(screen, i), "fileName").text)
            return names
        }

        // Sent to several devices, the screen shows a section per device, each with its own
        // outcome; the title covers them all.
        function test_sendToSeveral() {
            stack.push(homeComponent, {}, StackView.Immediate)
            const screen = stack.push(screenComponent, {
                peers: Fixtures.unansweredPeers(["Ben", "Cy"]),
                initialFiles: Fixtures.files(["a.txt"])
            }, StackView.Immediate)
            tryCompare(stack, "busy", false)
            waitForRendering(screen)
            compare(screen.Accessible.name, "Send to 2 devices")
            compare(findChild(screen, "targetText").text, "Sending to: Ben, Cy")

            for (let i = 0; i < 2; ++i)
                ignoreWarning("[FileTransfer] Send error: Connection refused")
            mouseClick(findChild(screen, "sendButton"))
            tryVerify(() => findChild(screen, "doneButton").visible, 10000)
            const sections = findChild(screen, "deviceSections")
            verify(sections.visible)
            verify(!findChild(screen, "sessionList").visible)
            compare(sections.count, 2)
            tryCompare(findChild(screen, "progressTitle"), "text", "Transfer Interrupted")
            const names = []
            for (let i = 0; i < sections.count; ++i) {
                const section = sections.itemAtIndex(i)
                names.push(findChild(section, "sectionName").text.split("  ·  ")[0])
                compare(findChild(section, "sectionTitle").text, "Transfer Interrupted  ·  0 of 1 files sent")
                verify(findChild(section, "sectionIcon").visible)
                verify(!findChild(section, "sectionCancel").visible)
            }
            compare(names, ["Ben", "Cy"])
        }

        function test_texts_data() {
            return [
                { tag: "no files", files: [], button: "Select files first", enabled: false,
                  count: "" },
                { tag: "one file", files: ["a.txt"], button: "Send File", enabled: true,
                  count: "1 file" },
                { tag: "four files", files: ["a.txt", "b.txt", "c.txt", "d.txt"], button: "Send 4 Files",
                  enabled: true, count: "4 files" },
            ]
        }

        function test_texts(data) {
            const screen = showScreen(data.files)
            const button = findChild(screen, "sendButton")
            compare(findChild(button, "sendButtonLabel").text, data.button)
            compare(button.enabled, data.enabled)
            compare(findChild(screen, "targetText").text, "Sending to: Office Laptop  ·  #152")
            const empty = data.files.length === 0
            compare(findChild(screen, "emptyFileZone").visible, empty)
            compare(findChild(screen, "fileList").visible, !empty)
            if (empty) {
                compare(findChild(screen, "emptyZoneTitle").text, "Tap to select files")
                compare(findChild(screen, "emptyZoneSubtitle").text, "Tap or drag & drop files here")
                // The greyed-out button does nothing.
                mouseClick(button)
                compare(findChild(screen, "sendButton").visible, true)
                compare(findChild(screen, "cancelButton").visible, false)
            } else {
                compare(findChild(screen, "fileCount").text, data.count)
            }
        }

        // Without a selection the trash button is hidden and a click on its place removes
        // nothing; with one it removes the selected files and says how many.
        function test_removeSelected() {
            const screen = showScreen(["a.txt", "b.txt", "c.txt", "d.txt"])
            const trash = findChild(screen, "removeSelectedButton")
            const snackBar = findChild(screen, "snackBar")
            compare(trash.visible, false)
            mouseClick(trash.parent, trash.x + trash.width / 2, trash.y + trash.height / 2)
            compare(fileNames(screen), ["a.txt", "b.txt", "c.txt", "d.txt"])
            compare(findChild(screen, "selectionText").text, "")

            mouseClick(rowAt(screen, 1))
            compare(findChild(screen, "selectionText").text, "· 1 selected")
            tryCompare(trash, "opacity", 1)
            mouseClick(trash)
            compare(fileNames(screen), ["a.txt", "c.txt", "d.txt"])
            compare(snackBar.message, "1 file removed")
            compare(snackBar.shown, true)
            compare(findChild(screen, "selectionText").text, "")
            tryCompare(trash, "visible", false)

            // Control-clicks add rows; Delete removes them, and the list gives way to the
            // empty zone while the message stays.
            mouseClick(rowAt(screen, 0), 5, 5, Qt.LeftButton, Qt.ControlModifier)
            mouseClick(rowAt(screen, 2), 5, 5, Qt.LeftButton, Qt.ControlModifier)
            mouseClick(rowAt(screen, 1), 5, 5, Qt.LeftButton, Qt.ControlModifier)
            compare(findChild(screen, "selectionText").text, "· 3 selected")
            keyClick(Qt.Key_Delete)
            compare(snackBar.message, "3 files removed")
            compare(findChild(screen, "emptyFileZone").visible, true)
            compare(findChild(screen, "sendButtonLabel").text, "Select files first")
            tryCompare(snackBar, "shown", false, 5000)
        }

        // A row's cross is hidden until the row is selected or under the pointer; a click on
        // its hidden place is a click on the row.
        function test_rowCross() {
            const screen = showScreen(["a.txt", "b.txt", "c.txt"])
            const row = rowAt(screen, 1)
            const cross = findChild(row, "removeFileButton")
            const crossX = cross.mapToItem(row, 0, 0).x + cross.width / 2
            compare(cross.visible, false)
            compare(cross.enabled, false)

            mouseClick(row, crossX, row.height / 2)
            compare(fileNames(screen), ["a.txt", "b.txt", "c.txt"])
            compare(row.selected, true)
            tryCompare(cross, "opacity", 1)

            // Another selected row stays selected when a row removes itself, and no message shows.
            mouseClick(rowAt(screen, 2), 5, 5, Qt.LeftButton, Qt.ControlModifier)
            mouseClick(cross)
            compare(fileNames(screen), ["a.txt", "c.txt"])
            compare(findChild(screen, "selectionText").text, "· 1 selected")
            compare(rowAt(screen, 1).selected, true)
            compare(findChild(screen, "snackBar").shown, false)

            // Under the pointer the cross of an unselected row shows.
            const first = rowAt(screen, 0)
            const firstCross = findChild(first, "removeFileButton")
            compare(firstCross.visible, false)
            mouseMove(first, first.width / 2, first.height / 2)
            tryCompare(firstCross, "opacity", 1)
            compare(firstCross.enabled, true)
        }

        // A tap beside the rows picks anew and replaces the list; "Add More" adds what is not
        // listed yet; a tap on a row never opens the dialog.
        function test_pickingFromTheZone() {
            const screen = showScreen(["a.txt", "b.txt"])
            const rows = findChild(screen, "fileRows")
            const opened = Fixtures.pickerOpenings

            mouseClick(rowAt(screen, 0))
            compare(Fixtures.pickerOpenings, opened)

            Fixtures.setPickedFiles(["b.txt", "c.txt"])
            mouseClick(findChild(screen, "addMoreButton"))
            compare(Fixtures.pickerOpenings, opened + 1)
            compare(fileNames(screen), ["a.txt", "b.txt", "c.txt"])

            Fixtures.setPickedFiles(["x.txt"])
            mouseClick(rows, rows.width / 2, rows.height - 5)
            compare(Fixtures.pickerOpenings, opened + 2)
            compare(fileNames(screen), ["x.txt"])
            compare(findChild(screen, "sendButtonLabel").text, "Send File")

            // Ctrl+O adds files too.
            Fixtures.setPickedFiles(["y.txt"])
            keySequence("Ctrl+O")
            compare(fileNames(screen), ["x.txt", "y.txt"])

            // Before a send, Escape closes the screen.
            keyClick(Qt.Key_Escape)
            tryCompare(stack, "depth", 1)
        }

        // What Tab lands on next, by its accessible name.
        function tabTo() {
            keyClick(Qt.Key_Tab)
            const item = scene.Window.activeFocusItem
            verify(item, "something holds the keyboard")
            return item.Accessible.name
        }

        // With keys alone: Tab goes through the screen in reading order, a row's cross
        // included; Space selects a row, Delete removes the selection and the keyboard stays
        // on the row taking its place, then on the zone once the list is empty, where Enter
        // picks files.
        function test_keyboard() {
            const screen = showScreen(["a.txt", "b.txt", "c.txt"])
            const names = []
            for (let i = 0; i < 11; ++i)
                names.push(tabTo())
            compare(names, ["Back", "Select files", "Add More", "a.txt, 5 B", "Remove a.txt",
                            "b.txt, 5 B", "Remove b.txt", "c.txt, 5 B", "Remove c.txt",
                            "Send 3 Files", "Back"])

            for (const expected of names.slice(1, 6))
                compare(tabTo(), expected)
            keyClick(Qt.Key_Space)
            compare(findChild(screen, "selectionText").text, "· 1 selected")
            keyClick(Qt.Key_Delete)
            compare(fileNames(screen), ["a.txt", "c.txt"])
            tryVerify(() => rowAt(screen, 1).activeFocus, 1000, "the keyboard is on c.txt")

            // A row's cross, pressed with Space, hands the keyboard to the row before it when
            // no row follows.
            compare(tabTo(), "Remove c.txt")
            keyClick(Qt.Key_Space)
            compare(fileNames(screen), ["a.txt"])
            tryVerify(() => rowAt(screen, 0).activeFocus, 1000, "the keyboard is on a.txt")

            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Delete)
            compare(fileNames(screen), [])
            const zone = findChild(screen, "fileZone")
            tryVerify(() => zone.activeFocus, 1000, "the keyboard is on the zone")
            Fixtures.setPickedFiles(["x.txt"])
            keyClick(Qt.Key_Return)
            compare(fileNames(screen), ["x.txt"])
        }

        function test_emptyZoneTap() {
            const screen = showScreen([])
            Fixtures.setPickedFiles(["one.txt", "two.txt"])
            mouseClick(findChild(screen, "emptyFileZone"))
            compare(fileNames(screen), ["one.txt", "two.txt"])
            compare(findChild(screen, "fileCount").text, "2 files")
            compare(findChild(screen, "sendButtonLabel").text, "Send 2 Files")
        }
    }
}
