import QtQuick
import QtTest
import Wendrift
import WendriftTest

// The accept dialog as a person sees it: its texts for any number of files, a file list
// that stops growing and keeps its sizes clear of the scroll bar, and names from the peer
// that stay plain, on their lines and inside the dialog however long or strange they are.
Item {
    id: scene

    width: 480
    height: 820

    Component {
        id: dialogComponent

        AcceptDialog {}
    }

    Component {
        id: focusHolder

        Item {
            activeFocusOnTab: true
        }
    }

    TextMetrics {
        id: metrics
    }

    TestCase {
        name: "AcceptDialog"
        when: windowShown

        // Half a pixel either way for positions and sizes.
        readonly property real tolerance: 0.5

        function init() {
            failOnWarning(/.*/)
        }

        function cleanup() {
            scene.width = 480
            tryCompare(scene.Window.window, "width", 480)
        }

        function files(count, size) {
            return Array.from({ length: count }, (_, i) => ({ name: "file-" + (i + 1) + ".txt", size: size }))
        }

        // freeBytes: what the save folder's disk holds; unknown when left out. deviceId: the
        // sender's device, unknown when left out.
        function openDialog(sender, files, freeBytes, deviceId) {
            const dialog = createTemporaryObject(dialogComponent, scene)
            verify(dialog)
            dialog.request = Fixtures.request(sender, files, freeBytes === undefined ? -1 : freeBytes,
                                              deviceId === undefined ? "" : deviceId)
            // Opened once its entry has played, so its layout has settled by then.
            tryCompare(dialog, "opened", true)
            return dialog
        }

        function valueOf(dialog, rowName) {
            return findChild(findChild(dialog.contentItem, rowName), "infoValue")
        }

        // The shown row of a file: the text of its name and that of its size.
        function fileRow(dialog, index) {
            const list = findChild(dialog.contentItem, "fileList")
            list.positionViewAtIndex(index, ListView.Contain)
            const row = list.itemAtIndex(index)
            verify(row, "row " + index)
            // Its texts beside the icon: the name, then the size.
            const texts = Array.from(row.children).filter(child => child instanceof Text && !("outlined" in child))
            compare(texts.length, 2)
            return { name: texts[0], size: texts[1] }
        }

        // The item lies across the dialog's content, not beyond it on either side.
        function verifyInsideDialog(dialog, item, what) {
            const left = item.mapToItem(dialog.contentItem, 0, 0).x
            verify(left >= -tolerance && left + item.width <= dialog.contentItem.width + tolerance,
                   what + " spans " + left + ".." + (left + item.width) + " of " + dialog.contentItem.width)
        }

        function test_request_data() {
            return [
                { tag: "one file", files: [{ name: "report.pdf", size: 2048 }],
                  title: "Incoming File", total: "1 file  ·  2.0 KB",
                  question: "Do you want to receive this file?", scrollBar: false,
                  named: /^report\.pdf, 2\.0 KB$/ },
                { tag: "no files", files: [],
                  title: "Incoming Files (0)", total: "0 files  ·  0 B",
                  question: "Do you want to receive these files?", scrollBar: false, named: null },
                { tag: "six files", files: [{ name: "a.mov", size: 1000000 }, { name: "b.jpg", size: 2000000 },
                                            { name: "c.jpg", size: 1500000 }, { name: "d.txt", size: 200000 },
                                            { name: "e.txt", size: 39000 }, { name: "f", size: 500 }],
                  title: "Incoming Files (6)", total: "6 files  ·  4.52 MB",
                  question: "Do you want to receive these files?", scrollBar: true,
                  named: /^a\.mov, [^;]+; b\.jpg, [^;]+; c\.jpg, [^;]+; d\.txt, [^;]+; e\.txt, [^;]+; and 1 more$/ },
                { tag: "forty files", files: files(40, 1000),
                  title: "Incoming Files (40)", total: "40 files  ·  39.1 KB",
                  question: "Do you want to receive these files?", scrollBar: true,
                  named: /^file-1\.txt, [^;]+; (file-\d\.txt, [^;]+; ){4}and 35 more$/ },
            ]
        }

        function test_request(data) {
            const dialog = openDialog("Eve", data.files)
            const list = findChild(dialog.contentItem, "fileList")
            const bar = findChild(dialog.contentItem, "fileScrollBar")

            compare(findChild(dialog.contentItem, "acceptTitle").text, data.title)
            compare(valueOf(dialog, "fromRow").text, "Eve")
            compare(valueOf(dialog, "totalRow").text, data.total)
            compare(findChild(dialog.contentItem, "acceptQuestion").text, data.question)
            compare(list.visible, data.files.length > 0)

            // Read with the title as Accept takes the focus: who, how much, the first files
            // and the question.
            const spoken = findChild(dialog.contentItem, "acceptButton").Accessible.description.split(". ")
            compare(spoken.slice(0, 2), ["From: Eve", "Total: " + data.total])
            compare(spoken[spoken.length - 1], data.question)
            compare(spoken.length, data.named ? 4 : 3)
            if (data.named)
                verify(data.named.test(spoken[2]), spoken[2])
            if (!list.visible)
                return

            // The list shows every row up to 160 high, then stops and scrolls.
            verify(list.height <= 160 + tolerance, list.height)
            if (list.contentHeight <= 160)
                fuzzyCompare(list.height, list.contentHeight, tolerance)
            else
                fuzzyCompare(list.height, 160, tolerance)

            tryCompare(bar.contentItem, "opacity", data.scrollBar ? 1 : 0)
            compare(bar.state === "active", data.scrollBar)

            // The sizes, first to last, end before the scroll bar that lies over the list.
            const end = data.scrollBar ? bar.x : list.width
            for (const i of [0, data.files.length - 1]) {
                const size = fileRow(dialog, i).size
                const right = size.mapToItem(list, size.width, 0).x
                verify(right <= end + tolerance, "size of row " + i + " ends at " + right + ", bar at " + end)
            }
        }

        // A request larger than the disk's free space says so in one line inside the dialog,
        // and the answer still starts on Accept.
        function test_freeSpace_data() {
            const sixFiles = [{ name: "a.mov", size: 1000000 }, { name: "b.jpg", size: 2000000 },
                              { name: "c.jpg", size: 1500000 }, { name: "d.txt", size: 200000 },
                              { name: "e.txt", size: 39000 }, { name: "f", size: 500 }]
            return [
                { tag: "room to spare", windowWidth: 480, files: sixFiles, freeBytes: 10 * 1024 * 1024,
                  warning: "" },
                { tag: "free space unknown", windowWidth: 480, files: sixFiles, freeBytes: -1, warning: "" },
                { tag: "short of space", windowWidth: 480, files: sixFiles, freeBytes: 1.2 * 1024 * 1024,
                  warning: "Not enough free space: 4.52 MB needed, 1.20 MB free" },
                { tag: "short of space, narrow window", windowWidth: 360,
                  files: [{ name: "disk.img", size: 4.52 * 1024 * 1024 * 1024 }], freeBytes: 1.2 * 1024 * 1024 * 1024,
                  warning: "Not enough free space: 4.52 GB needed, 1.20 GB free" },
            ]
        }

        function test_freeSpace(data) {
            scene.width = data.windowWidth
            tryCompare(scene.Window.window, "width", data.windowWidth)
            const dialog = openDialog("Eve", data.files, data.freeBytes)
            const box = findChild(dialog.contentItem, "freeSpaceWarning")
            const text = findChild(dialog.contentItem, "freeSpaceWarningText")

            compare(box.visible, data.warning !== "")
            if (data.warning === "")
                return
            compare(text.text, data.warning)
            compare(box.Accessible.name, data.warning)
            verify(!text.truncated)
            verify(text.contentWidth <= text.width + tolerance, text.contentWidth + " > " + text.width)
            verifyInsideDialog(dialog, box, "warning")
            verify(text.mapToItem(box, 0, text.height).y <= box.height + tolerance, "text below its box")

            const accept = findChild(dialog.contentItem, "acceptButton")
            verify(accept.enabled && accept.visible)
            verify(accept.activeFocus)
            for (const name of ["acceptButton", "declineButton", "acceptQuestion"])
                verifyInsideDialog(dialog, findChild(dialog.contentItem, name), name)
            verify(dialog.y + dialog.height <= scene.height, dialog.y + ", " + dialog.height)
        }

        // From the keyboard: the dialog opens with the focus on Accept; once its buttons have
        // faded in, Enter and Return accept and Space on Decline declines; Escape declines at
        // once. Either way the focus goes back to where it was.
        function test_keyboard_data() {
            return [
                { tag: "Return", keys: [Qt.Key_Return], answer: "accepted" },
                { tag: "Enter", keys: [Qt.Key_Enter], answer: "accepted" },
                { tag: "Tab to Decline, Space", keys: [Qt.Key_Tab, Qt.Key_Space], answer: "declined" },
                { tag: "Tab to Decline, Return", keys: [Qt.Key_Tab, Qt.Key_Return], answer: "declined" },
                { tag: "Escape", keys: [Qt.Key_Escape], answer: "declined" },
            ]
        }

        function test_keyboard(data) {
            const before = createTemporaryObject(focusHolder, scene)
            before.forceActiveFocus()
            const dialog = openDialog("Eve", files(2, 1000))
            verify(findChild(dialog.contentItem, "acceptButton").activeFocus)
            verify(!before.activeFocus)

            if (data.keys[0] !== Qt.Key_Escape)
                tryCompare(dialog, "armed", true)
            for (const key of data.keys)
                keyClick(key)

            // Escape closes the dialog first; the answer comes as it has closed.
            tryVerify(() => Fixtures.answerOf(dialog.request) === data.answer, 1000,
                      "answered " + Fixtures.answerOf(dialog.request))
            // The home screen's controller takes the request away once it is answered.
            dialog.request = null
            tryCompare(dialog, "visible", false)
            tryVerify(() => before.activeFocus, 1000, "the focus is back")
        }

        // Keys pressed as the request appears (someone typing in another window) answer
        // nothing while the buttons fade in; the request then still waits for its answer.
        // Tab still moves between the buttons.
        function test_keysAnswerNothingAtFirst() {
            const dialog = openDialog("Eve", files(1, 1000))
            verify(!dialog.armed)
            for (const key of [Qt.Key_Return, Qt.Key_Enter, Qt.Key_Space, Qt.Key_Tab, Qt.Key_Space])
                keyClick(key)
            compare(Fixtures.answerOf(dialog.request), "")
            const decline = findChild(dialog.contentItem, "declineButton")
            verify(decline.activeFocus, "Tab still moves the focus")
            tryCompare(dialog, "armed", true)
            compare(decline.parent.opacity, 1)
            keyClick(Qt.Key_Return)
            tryVerify(() => Fixtures.answerOf(dialog.request) === "declined", 1000)
        }

        // With the sender's device known, two more answers keep a policy for it, by a click or
        // by Tab after Accept; each answers this request too. An unknown device has neither.
        function test_policyChoices_data() {
            return [
                { tag: "click Always accept", button: "alwaysAcceptButton", keys: [],
                  answer: "accepted", policy: "accept" },
                { tag: "click Block", button: "blockDeviceButton", keys: [],
                  answer: "declined", policy: "block" },
                { tag: "Tab, Return", button: "", keys: [Qt.Key_Tab, Qt.Key_Return],
                  answer: "accepted", policy: "accept" },
                { tag: "Tab, Tab, Space", button: "", keys: [Qt.Key_Tab, Qt.Key_Tab, Qt.Key_Space],
                  answer: "declined", policy: "block" },
            ]
        }

        function test_policyChoices(data) {
            const device = "device-" + data.tag.replace(/\W/g, "")
            const dialog = openDialog("Eve", files(1, 1000), -1, device)
            verify(findChild(dialog.contentItem, "policyChoices").visible)
            tryCompare(dialog, "armed", true)
            if (data.button !== "")
                mouseClick(findChild(dialog.contentItem, data.button))
            for (const key of data.keys)
                keyClick(key)
            tryVerify(() => Fixtures.answerOf(dialog.request) === data.answer, 1000,
                      "answered " + Fixtures.answerOf(dialog.request))
            compare(Fixtures.policyOf(device), data.policy)
        }

        function test_noPolicyChoicesForAnUnknownDevice() {
            const dialog = openDialog("Eve", files(1, 1000))
            verify(!findChild(dialog.contentItem, "policyChoices").visible)
            tryCompare(dialog, "armed", true)
            keyClick(Qt.Key_Tab)
            verify(findChild(dialog.contentItem, "declineButton").activeFocus)
        }

        // Markup and entities from a peer show as they were written.
        function test_peerTextIsPlain_data() {
            return [
                { tag: "bold tags", sender: "<b>Eve</b>", fileName: "<i>notes</i>.txt" },
                { tag: "entities and breaks", sender: "Tom &amp; Jerry<br>Admin", fileName: "a&lt;b&gt;.png" },
            ]
        }

        function test_peerTextIsPlain(data) {
            const dialog = openDialog(data.sender, [{ name: data.fileName, size: 10 }])
            const texts = [valueOf(dialog, "fromRow"), fileRow(dialog, 0).name]
            for (const text of texts) {
                metrics.font = text.font
                metrics.text = text.text
                compare(text.lineCount, 1)
                fuzzyCompare(text.contentWidth, metrics.advanceWidth, 1)
            }
        }

        function test_longNames_data() {
            const longName = "x".repeat(496) + ".pdf"
            const override = "\u202E"
            return [
                { tag: "long file name", windowWidth: 480, sender: "Eve", fileName: longName },
                { tag: "long file name, narrow window", windowWidth: 360, sender: "Eve", fileName: longName },
                { tag: "long sender name, narrow window", windowWidth: 360, sender: "E".repeat(500),
                  fileName: "report.pdf" },
                { tag: "right-to-left override", windowWidth: 480, sender: override + "evE" + "v".repeat(300),
                  fileName: override + "fdp." + "gnol".repeat(100) + "exe" },
                { tag: "right-to-left override, narrow window", windowWidth: 360,
                  sender: override + "evE" + "v".repeat(300), fileName: override + "fdp." + "gnol".repeat(100) + "exe" },
            ]
        }

        function test_longNames(data) {
            scene.width = data.windowWidth
            tryCompare(scene.Window.window, "width", data.windowWidth)
            const dialog = openDialog(data.sender, [{ name: data.fileName, size: 2048 }])

            verify(dialog.width <= 420 + tolerance, dialog.width)
            verify(dialog.x >= 24 - tolerance, dialog.x)
            verify(dialog.x + dialog.width <= scene.width - 24 + tolerance, dialog.x + dialog.width)
            verify(dialog.y >= 0 && dialog.y + dialog.height <= scene.height, dialog.y + ", " + dialog.height)

            // The sender takes at most two lines, the file name one, both cut to fit.
            const sender = valueOf(dialog, "fromRow")
            verify(sender.lineCount <= 2, sender.lineCount)
            verify(sender.contentWidth <= sender.width + tolerance, sender.contentWidth + " > " + sender.width)
            verifyInsideDialog(dialog, sender, "sender")

            const row = fileRow(dialog, 0)
            compare(row.name.lineCount, 1)
            verify(row.name.contentWidth <= row.name.width + tolerance, row.name.contentWidth + " > " + row.name.width)
            compare(row.name.truncated, data.fileName.length > 100, "name cut")
            verifyInsideDialog(dialog, row.name, "file name")
            // The size stays whole beside the name.
            metrics.font = row.size.font
            metrics.text = row.size.text
            verify(row.size.width >= metrics.advanceWidth - tolerance, row.size.width)
            verify(row.name.mapToItem(row.size, row.name.width, 0).x <= tolerance)
            verifyInsideDialog(dialog, row.size, "file size")

            for (const name of ["acceptButton", "declineButton", "acceptQuestion"])
                verifyInsideDialog(dialog, findChild(dialog.contentItem, name), name)
            const accept = findChild(dialog.contentItem, "acceptButton")
            verify(accept.visible && accept.width >= 100, accept.width)
        }
    }
}
