import QtQuick
import QtTest
import Wendrift

// The Send tab as drawn: the placeholder while nobody is listed, sending to an address
// typed by hand, and the troubleshooting dialog's way to the settings. The session
// has no network, so discovery can find nobody.
Item {
    id: scene

    width: 360
    height: 600

    HomeController {
        id: home
    }

    SignalSpy {
        id: sendRequests

        target: home
        signalName: "sendScreenRequested"
    }

    SignalSpy {
        id: settingsRequests

        signalName: "networkSettingsRequested"
    }

    TestCase {
        name: "SendTab"
        when: windowShown

        Component {
            id: tabComponent

            SendTab {
                controller: home
            }
        }

        function init() {
            failOnWarning(/.*/)
            sendRequests.clear()
            settingsRequests.clear()
        }

        function makeTab() {
            const tab = createTemporaryObject(tabComponent, scene,
                                              { width: scene.width, height: scene.height })
            waitForRendering(tab)
            return tab
        }

        Component {
            id: tileComponent

            DeviceTile {
                name: "Office Laptop"
                code: "#472"
                iconName: "laptop"
                blocked: false
            }
        }

        SignalSpy {
            id: tileClicks

            signalName: "clicked"
        }

        SignalSpy {
            id: tileChecks

            signalName: "checkToggled"
        }

        // A tap on the tile, or Enter, is the tile's click; a tap on its mark, or Space,
        // checks it. The mark follows the tile's state.
        function test_deviceTileChecks() {
            const tile = createTemporaryObject(tileComponent, scene, { width: scene.width })
            tileClicks.target = tile
            tileChecks.target = tile
            tileClicks.clear()
            tileChecks.clear()
            waitForRendering(tile)
            mouseClick(tile, 20, tile.height / 2)
            compare(tileClicks.count, 1)
            mouseClick(findChild(tile, "tileCheck"))
            compare(tileChecks.count, 1)
            compare(tileClicks.count, 1)

            tile.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(tileChecks.count, 2)
            compare(tileClicks.count, 1)
            keyClick(Qt.Key_Return)
            compare(tileClicks.count, 2)

            verify(!tile.Accessible.checked)
            tile.checked = true
            verify(tile.Accessible.checked)
            compare(findChild(tile, "tileCheck").name, "check_circle")
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function test_addressTypedByHand() {
            const tab = makeTab()
            const dialog = findChild(tab, "addressDialog")
            mouseClick(findChild(tab, "sendToAddress"))
            tryCompare(dialog, "opened", true)
            const field = findChild(tab, "addressField")
            const error = findChild(tab, "addressError")
            verify(field.activeFocus)
            // The example is said as one, where the error goes once there is one.
            compare(field.Accessible.description, "For example 192.168.1.20")

            typeText("1.2.3")
            keyClick(Qt.Key_Return)
            compare(error.text, "Enter an IPv4 address, like 192.168.1.20")
            compare(field.Accessible.description, error.text)
            verify(error.visible)
            verify(dialog.opened)
            compare(sendRequests.count, 0)

            field.clear()
            typeText("192.168.1.20:70000")
            mouseClick(findChild(tab, "addressSend"))
            compare(error.text, "The port must be a number from 1 to 65535")
            verify(dialog.opened)
            // Back in the field, to correct it.
            verify(field.activeFocus)

            field.clear()
            typeText(" 192.168.1.20 ")
            keyClick(Qt.Key_Enter)
            tryCompare(dialog, "visible", false)
            compare(sendRequests.count, 1)
            const peer = sendRequests.signalArguments[0][0]
            compare(peer.ip, "192.168.1.20")
            compare(peer.name, "192.168.1.20")
            compare(peer.id, "")
        }

        // "Check this device" lists its findings, here that there is no network at all.
        function test_checkThisDevice() {
            const tab = makeTab()
            const dialog = findChild(tab, "troubleshootingDialog")
            dialog.open()
            tryCompare(dialog, "opened", true)
            const button = findChild(tab, "checkDevice")
            mouseClick(button)
            compare(button.text, "Checking…")
            compare(findChild(tab, "deviceCheckSummary").text, "")
            tryCompare(findChild(tab, "deviceCheckSummary"), "text", "1 problem found.", 15000)
            compare(button.text, "Check this device")
            // Made by a Repeater, the lines are no object children of the dialog.
            compare(findChild(tab, "deviceCheckLines").itemAt(0).children[1].text,
                    "No network to look for devices on: connect this device to a Wi-Fi or wired network.")
            dialog.close()
        }

        // "Open Network Settings" closes the dialog and asks for the settings, leaving
        // discovery alone; "Cancel" only closes it.
        function test_troubleshootingOpensSettings() {
            const tab = makeTab()
            const dialog = findChild(tab, "troubleshootingDialog")
            const title = findChild(tab, "placeholderTitle")
            settingsRequests.target = tab
            compare(findChild(tab, "noPeersPlaceholder").visible, true)
            compare(title.text, "Scanning for devices…")

            dialog.open()
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(tab, "troubleshootingCancel"))
            tryCompare(dialog, "visible", false)
            compare(settingsRequests.count, 0)

            dialog.open()
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            compare(settingsRequests.count, 1)
            compare(findChild(tab, "sendStatus").text, "")
            compare(title.text, "Scanning for devices…")
            verify(findChild(tab, "refreshButton").enabled)
        }
    }
}
