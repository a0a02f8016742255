import QtQuick
import QtQuick.Controls
import QtTest
import Wendrift
import WendriftTest

// The settings screen as a person sees and clicks it: the theme tiles, the save location
// with the folder shown in the file manager, renaming the device, restarting discovery
// without a network, and the way back. The session has no network.
Item {
    id: scene

    width: 420
    height: 820

    Component {
        id: screenComponent

        SettingsScreen {}
    }

    Component {
        id: homeComponent

        Item {}
    }

    StackView {
        id: stack

        anchors.fill: parent
    }

    TestCase {
        name: "SettingsScreen"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }

        function cleanup() {
            stack.clear(StackView.Immediate)
            AppServices.settings.themeMode = AppSettings.Dark
        }

        function showScreen() {
            stack.push(homeComponent, {}, StackView.Immediate)
            const screen = stack.push(screenComponent, {
                ip: "192.168.1.7", name: "Opener", fromTroubleshooting: false
            }, StackView.Immediate)
            tryCompare(stack, "busy", false)
            tryCompare(screen, "isTop", true)
            waitForRendering(screen)
            return screen
        }

        function test_themeTiles() {
            const screen = showScreen()
            const light = findChild(screen, "lightTile")
            const dark = findChild(screen, "darkTile")
            verify(dark.selected)
            verify(!light.selected)

            mouseClick(light)
            compare(AppServices.settings.themeMode, AppSettings.Light)
            verify(light.selected)
            verify(!dark.selected)

            dark.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(AppServices.settings.themeMode, AppSettings.Dark)
            verify(dark.selected)

            // Enter chooses too; a press does not check a tile by itself.
            light.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(AppServices.settings.themeMode, AppSettings.Light)
            compare([light.checked, dark.checked], [true, false])
            mouseClick(light)
            compare([light.checked, dark.checked], [true, false])
        }

        // Tab reaches the last control of the long page, and the page scrolls along so that
        // the focused control shows whole.
        function test_tabScrollsAlong() {
            const screen = showScreen()
            const scroller = findChild(screen, "settingsScroller")
            const last = findChild(screen, "privacyLink")
            compare(scroller.contentY, 0)
            for (let i = 0; i < 30 && !last.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(last.activeFocus, "Tab reaches the privacy link")
            const top = last.mapToItem(scroller, 0, 0).y
            verify(top >= 0 && top + last.height <= scroller.height,
                   "the link shows whole, at " + top + " in a view " + scroller.height + " high")
        }

        // Without a chosen folder the default is shown and there is nothing to reset; the
        // folder button hands the folder files go into to the file manager.
        function test_saveLocation() {
            const screen = showScreen()
            verify(findChild(screen, "saveLocation").text.startsWith("Default"))
            verify(!findChild(screen, "resetLocation").visible)
            verify(!findChild(screen, "saveFolderProblem").visible)

            const opened = Fixtures.openedPaths.length
            mouseClick(findChild(screen, "revealFolder"))
            compare(Fixtures.openedPaths.length, opened + 1)
        }

        // Edit, type, Enter: the name shows; an emptied name brings the first one back.
        function test_renameDevice() {
            const screen = showScreen()
            const value = findChild(screen, "deviceNameValue")
            const field = findChild(screen, "deviceNameField")
            const pill = findChild(screen, "deviceNamePill")
            const generated = value.text
            verify(!field.visible)

            mouseClick(pill)
            verify(field.visible)
            verify(field.activeFocus)
            compare(pill.text, "Save")
            field.selectAll()
            keyClick(Qt.Key_L)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_Return)
            verify(!field.visible)
            verify(pill.activeFocus)
            compare(value.text, "lab")

            mouseClick(pill)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            mouseClick(pill)
            compare(value.text, generated)
            compare(pill.text, "Edit")
        }

        // Without a network a restart ends in the no-network message; the address is the
        // opener's and the status says there is no connection.
        function test_restartWithoutNetwork() {
            const screen = showScreen()
            compare(findChild(screen, "networkStatus").text, "No Connection")
            compare(findChild(findChild(screen, "ipBox"), "infoBoxValue").text, "192.168.1.7")
            const button = findChild(screen, "restartDiscovery")
            const bar = findChild(screen, "snackBar")
            const scroller = findChild(screen, "settingsScroller")
            scroller.contentY = button.mapToItem(scroller.contentItem, 0, 0).y - 100
            waitForRendering(screen)

            mouseClick(button)
            tryCompare(bar, "shown", true)
            compare(bar.message, "No network connection")
            compare(bar.detail, "Connect to a Wi-Fi network and try again.")
            compare(bar.color, Theme.danger)
            verify(!findChild(screen, "snackBarAction").visible)
            tryCompare(button, "text", "Restart Discovery Server")
            verify(button.enabled)
        }

        function test_back() {
            const screen = showScreen()
            mouseClick(findChild(screen, "backButton"))
            tryCompare(stack, "depth", 1)
            tryCompare(stack, "busy", false)
        }
    }
}
