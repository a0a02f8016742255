import QtQuick
import QtTest
import Wendrift
import WendriftTest

// The receive screen over records loaded into the coordinator: the header's title, counts,
// percentage and colour for a complete, an interrupted and a running receive, each status's
// icon and colour on its card, and "Open File" on the cards. Then the transfer card on its
// own: its file type's icon and which of its blocks it shows.
Item {
    id: scene

    width: 420
    height: 820

    Component {
        id: screenComponent

        ReceiveScreen {}
    }

    Component {
        id: cardComponent

        TransferCard {}
    }

    // Half a pixel either way for positions and sizes.
    readonly property real tolerance: 0.5

    TestCase {
        name: "ReceiveScreen"
        when: windowShown

        // The received files of each request, by name; loaded once, as the coordinator
        // starts once per test file.
        readonly property var requests: ({
            complete: [
                { fileName: "photo.jpg", fileSize: 3000, status: "completed", bytesTransferred: 3000,
                  savePath: "/srv/received/photo.jpg" },
                { fileName: "notes.txt", fileSize: 1000, status: "completed", bytesTransferred: 1000,
                  savePath: "/srv/received/notes.txt" },
            ],
            failed: [
                { fileName: "a.mov", fileSize: 1000, status: "completed", bytesTransferred: 1000,
                  savePath: "/srv/received/a.mov" },
                { fileName: "b.mov", fileSize: 1000, status: "completed", bytesTransferred: 1000,
                  savePath: "/srv/received/b.mov" },
                { fileName: "c.mov", fileSize: 2000, status: "failed", bytesTransferred: 400,
                  savePath: "/srv/received/c.mov", errorMessage: "Connection lost" },
            ],
            cancelled: [
                { fileName: "song.flac", fileSize: 1000, status: "completed", bytesTransferred: 1000,
                  savePath: "/srv/received/song.flac" },
                { fileName: "clip.mkv", fileSize: 3000, status: "cancelled", bytesTransferred: 0 },
            ],
            running: [
                { fileName: "big.iso", fileSize: 3000, status: "inProgress", bytesTransferred: 2000 },
                { fileName: "small.txt", fileSize: 1000, status: "completed", bytesTransferred: 1000,
                  savePath: "/srv/received/small.txt" },
            ],
            empty: [
                { fileName: "empty-1.txt", fileSize: 0, status: "completed", bytesTransferred: 0,
                  savePath: "/srv/received/empty-1.txt" },
                { fileName: "empty-2.txt", fileSize: 0, status: "completed", bytesTransferred: 0 },
            ],
            // A file in each status, and both directions of a running one.
            statuses: [
                { fileName: "pending.bin", fileSize: 1000, status: "pending", bytesTransferred: 0 },
                { fileName: "receiving.bin", fileSize: 1000, status: "inProgress", bytesTransferred: 400 },
                { fileName: "sending.bin", fileSize: 1000, status: "inProgress", bytesTransferred: 400,
                  direction: "sending" },
                { fileName: "completed.bin", fileSize: 1000, status: "completed", bytesTransferred: 1000 },
                { fileName: "failed.bin", fileSize: 1000, status: "failed", bytesTransferred: 400 },
                { fileName: "cancelled.bin", fileSize: 1000, status: "cancelled", bytesTransferred: 0,
                  direction: "sending" },
            ],
        })
        property var idsOf: ({})

        function initTestCase() {
            const names = Object.keys(requests)
            const ids = Fixtures.loadHistory([].concat(...names.map(name => requests[name])))
            let next = 0
            for (const name of names) {
                idsOf[name] = ids.slice(next, next + requests[name].length)
                next += requests[name].length
            }
        }

        function init() {
            failOnWarning(/.*/)
        }

        function showScreen(request) {
            const screen = createTemporaryObject(screenComponent, scene, {
                senderName: "Eve", transferIds: idsOf[request], width: scene.width, height: scene.height
            })
            verify(screen)
            const list = findChild(screen, "sessionList")
            tryCompare(list, "count", requests[request].length)
            list.forceLayout()
            return screen
        }

        function cardOf(screen, fileName) {
            const list = findChild(screen, "sessionList")
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                const card = list.itemAtIndex(i)
                if (card && card.fileName === fileName)
                    return card
            }
            fail("no card for " + fileName)
        }

        function test_header_data() {
            return [
                { tag: "all completed", request: "complete", title: "Transfer Complete",
                  subtitle: "2 of 2 files received", count: "2 / 2 files", percent: "100%", fraction: 1,
                  colour: Theme.success, icon: "check_circle", done: true },
                { tag: "one failed", request: "failed", title: "Transfer Interrupted",
                  subtitle: "2 of 3 files received", count: "2 / 3 files", percent: "60%", fraction: 0.6,
                  colour: Theme.interrupted, icon: "cancel", done: true },
                { tag: "one cancelled", request: "cancelled", title: "Transfer Interrupted",
                  subtitle: "1 of 2 files received", count: "1 / 2 files", percent: "25%", fraction: 0.25,
                  colour: Theme.interrupted, icon: "cancel", done: true },
                { tag: "nothing announced", request: "empty", title: "Transfer Complete",
                  subtitle: "2 of 2 files received", count: "2 / 2 files", percent: "0%", fraction: 0,
                  colour: Theme.success, icon: "check_circle", done: true },
                { tag: "still receiving", request: "running", title: "Receiving Files",
                  subtitle: "From Eve", count: "1 / 2 files", percent: "75%", fraction: 0.75,
                  colour: Theme.accent, icon: "download", done: false },
            ]
        }

        function test_header(data) {
            const screen = showScreen(data.request)
            const percent = findChild(screen, "percentText")
            const bar = findChild(screen, "overallBar")
            const icon = findChild(screen, "stateIcon")

            compare(findChild(screen, "receiveTitle").text, data.title)
            compare(findChild(screen, "receiveSubtitle").text, data.subtitle)
            compare(findChild(screen, "countText").text, data.count)
            compare(percent.text, data.percent)
            compare(icon.name, data.icon)
            for (const item of [percent, bar, icon])
                verify(Qt.colorEqual(item.color, data.colour), item.objectName + " " + item.color)
            verify(bar.parent.width > 0)
            fuzzyCompare(bar.width, bar.parent.width * data.fraction, tolerance)
            compare(findChild(screen, "doneButton").visible, data.done)
            compare(findChild(screen, "cancelTransferButton").visible, !data.done)
            compare(findChild(screen, "receivingSpinner").visible, !data.done)
        }

        // Each card shows its status by the icon and colour its row gives it.
        function test_status_data() {
            return [
                { tag: "pending", fileName: "pending.bin", icon: "hourglass_empty", colour: Theme.neutral },
                { tag: "receiving", fileName: "receiving.bin", icon: "download", colour: Theme.accent },
                { tag: "sending", fileName: "sending.bin", icon: "upload", colour: Theme.accent },
                { tag: "completed", fileName: "completed.bin", icon: "check_circle", colour: Theme.success },
                { tag: "failed", fileName: "failed.bin", icon: "error", colour: Theme.danger },
                { tag: "cancelled", fileName: "cancelled.bin", icon: "cancel", colour: Theme.warning },
            ]
        }

        function test_status(data) {
            const card = cardOf(showScreen("statuses"), data.fileName)
            const statusIcon = findChild(card, "statusIcon")
            const typeIcon = findChild(card, "fileTypeIcon")
            compare(statusIcon.name, data.icon)
            verify(Qt.colorEqual(statusIcon.color, data.colour), statusIcon.color)
            verify(Qt.colorEqual(typeIcon.color, data.colour), typeIcon.color)
        }

        // A received file offers to open it once it is complete and has a place on disk;
        // opening hands that place to the desktop.
        function test_openFile_data() {
            return [
                { tag: "completed", request: "complete", fileName: "notes.txt", shown: true },
                { tag: "completed beside a failed one", request: "failed", fileName: "b.mov", shown: true },
                { tag: "completed without a place on disk", request: "empty", fileName: "empty-2.txt",
                  shown: false },
                { tag: "completed empty file", request: "empty", fileName: "empty-1.txt", shown: true },
                { tag: "failed", request: "failed", fileName: "c.mov", shown: false },
                { tag: "cancelled", request: "cancelled", fileName: "clip.mkv", shown: false },
            ]
        }

        function test_openFile(data) {
            const screen = showScreen(data.request)
            const button = findChild(cardOf(screen, data.fileName), "openFileButton")
            compare(button.visible, data.shown)
            if (!data.shown)
                return
            const record = requests[data.request].find(record => record.fileName === data.fileName)
            const opened = Fixtures.openedPaths.length
            mouseClick(button)
            compare(Fixtures.openedPaths.slice(opened), [record.savePath])
        }
    }

    TestCase {
        name: "TransferCard"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }

        // A card of a received file, one kilobyte, still pending, with these changes.
        function showCard(changes) {
            const properties = Object.assign({
                fileName: "file.bin", fileSize: 1024, fileSizeLabel: "1.0 KB", transferredLabel: "0 B",
                receiving: true, peerName: "Eve", status: TransferListModel.Pending, progress: 0,
                speedLabel: "", etaLabel: "", errorMessage: "", statusLabel: "Pending",
                statusIcon: "hourglass_empty", statusTone: TransferListModel.NeutralTone,
                width: scene.width
            }, changes)
            const card = createTemporaryObject(cardComponent, scene, properties)
            verify(card)
            return card
        }

        function test_fileTypeIcon_data() {
            return [
                { tag: "archive.tar.zip", icon: "folder_zip" },
                { tag: "Photo.JPG", icon: "image" },
                { tag: "README", icon: "insert_drive_file" },
                { tag: "pdf", icon: "picture_as_pdf" },
                { tag: "song.flac", icon: "audio_file" },
                { tag: "clip.mkv", icon: "videocam" },
                { tag: "main.dart", icon: "code" },
                { tag: "report.pdf", icon: "picture_as_pdf" },
            ]
        }

        function test_fileTypeIcon(data) {
            const card = showCard({ fileName: data.tag })
            compare(findChild(card, "fileTypeIcon").name, data.icon)
        }

        // Which blocks a card shows: the progress (bar, then the percentage or the speed and
        // time left), the error, and "Open File".
        // A name holding a place marker is shown as it is, not filled with the size.
        function test_peerLine_data() {
            return [
                { tag: "received", changes: {}, text: "From Eve • 1.0 KB" },
                { tag: "sent", changes: { receiving: false }, text: "To Eve • 1.0 KB" },
                { tag: "marker in the name", changes: { peerName: "Eve %2 %1" }, text: "From Eve %2 %1 • 1.0 KB" },
            ]
        }

        function test_peerLine(data) {
            compare(findChild(showCard(data.changes), "peerLine").text, data.text)
        }

        function test_blocks_data() {
            const completed = { status: TransferListModel.Completed, progress: 1, transferredLabel: "1.0 KB" }
            const receiving = { status: TransferListModel.InProgress, progress: 0.4, transferredLabel: "409 B",
                                speedLabel: "2.1 KB/s", etaLabel: "1s" }
            const completedEmpty = Object.assign({}, completed, { fileSize: 0, fileSizeLabel: "0 B",
                                                                  transferredLabel: "0 B", progress: 0 })
            const open = { hasOpenAction: true }
            return [
                { tag: "completed empty file", changes: completedEmpty,
                  progress: false, error: false, open: false },
                { tag: "completed file", changes: completed,
                  progress: true, bar: 1, percent: "100%", error: false, open: false },
                { tag: "receiving", changes: receiving,
                  progress: true, bar: 0.4, progressEnd: "2.1 KB/s  ETA: 1s", error: false, open: false },
                { tag: "failed without a message", changes: { status: TransferListModel.Failed, progress: 0.5 },
                  progress: false, error: false, open: false },
                { tag: "failed with a message",
                  changes: { status: TransferListModel.Failed, progress: 0.5, errorMessage: "Connection lost" },
                  progress: false, error: true, open: false },
                { tag: "received, openable", changes: Object.assign({}, completed, open),
                  progress: true, bar: 1, percent: "100%", error: false, open: true },
                { tag: "received empty file, openable", changes: Object.assign({}, completedEmpty, open),
                  progress: false, error: false, open: true },
                { tag: "sent, openable", changes: Object.assign({}, completed, open, { receiving: false }),
                  progress: true, bar: 1, percent: "100%", error: false, open: false },
                { tag: "receiving, openable", changes: Object.assign({}, receiving, open),
                  progress: true, bar: 0.4, progressEnd: "2.1 KB/s  ETA: 1s", error: false, open: false },
            ]
        }

        function test_blocks(data) {
            const card = showCard(data.changes)
            const block = findChild(card, "progressBlock")
            const errorBox = findChild(card, "errorBox")
            compare(block.visible, data.progress)
            compare(errorBox.visible, data.error)
            compare(findChild(card, "openFileButton").visible, data.open)
            if (data.error)
                verify(Array.from(errorBox.children[0].children).some(child => child.text === data.changes.errorMessage))
            if (!data.progress)
                return

            const track = block.children[0]
            const fill = track.children[0]
            verify(track.width > 0)
            fuzzyCompare(fill.width, track.width * data.bar, tolerance)
            const percent = findChild(card, "percent")
            const progressEnd = findChild(card, "progressEnd")
            compare(percent.visible, data.percent !== undefined)
            compare(progressEnd.visible, data.progressEnd !== undefined)
            if (data.percent !== undefined)
                compare(percent.text, data.percent)
            if (data.progressEnd !== undefined)
                compare(progressEnd.text, data.progressEnd)
        }
    }
}
