import QtQuick
import QtTest
import Wendrift

// Every kind of button the screens use, from the keyboard: Tab reaches it and rings it, and
// Space, Return and Enter each press it; a screen reader finds it as a named button.
Item {
    id: scene

    width: 400
    height: 300

    // Where the focus starts, so that Tab goes on to the button under test.
    Item {
        id: start

        activeFocusOnTab: true
    }

    Component {
        id: iconButton

        IconButton { iconName: "settings"; description: "Settings" }
    }
    Component {
        id: filledButton

        FilledButton { text: "Accept" }
    }
    Component {
        id: outlineButton

        OutlineButton { text: "Choose Folder"; iconName: "folder" }
    }
    Component {
        id: textButton

        TextButton { text: "Cancel" }
    }
    Component {
        id: pillButton

        PillButton { text: "Cancel Transfer"; tint: Theme.danger; iconName: "cancel" }
    }
    Component {
        id: doneButton

        DoneButton {}
    }
    Component {
        id: cancelButton

        CancelButton {}
    }
    Component {
        id: sendButton

        SendButton { text: "Send 2 files" }
    }
    Component {
        id: deviceTile

        DeviceTile { name: "Eve's laptop"; code: "#42"; iconName: "laptop"; blocked: false }
    }

    SignalSpy {
        id: clicks

        signalName: "clicked"
    }

    TestCase {
        name: "Buttons"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            clicks.clear()
        }

        function test_keyboard_data() {
            return [
                { tag: "IconButton", component: iconButton, name: "Settings" },
                { tag: "FilledButton", component: filledButton, name: "Accept" },
                { tag: "OutlineButton", component: outlineButton, name: "Choose Folder" },
                { tag: "TextButton", component: textButton, name: "Cancel" },
                { tag: "PillButton", component: pillButton, name: "Cancel Transfer" },
                { tag: "DoneButton", component: doneButton, name: "Done" },
                { tag: "CancelButton", component: cancelButton, name: "Cancel Transfer" },
                { tag: "SendButton", component: sendButton, name: "Send 2 files" },
                // Space checks a device tile instead (see tst_send_tab.qml).
                { tag: "DeviceTile", component: deviceTile, name: "Eve's laptop, #42", spaceChecks: true },
            ]
        }

        function test_keyboard(data) {
            const button = createTemporaryObject(data.component, scene, { y: 100, width: 200 })
            clicks.target = button
            compare(button.Accessible.role, Accessible.Button)
            compare(button.Accessible.name, data.name)
            start.forceActiveFocus()
            verify(!focusRing(button).visible)

            keyClick(Qt.Key_Tab)

            verify(button.activeFocus, "Tab reaches the button")
            verify(focusRing(button).visible, "the focus ring shows")
            const keys = data.spaceChecks ? [Qt.Key_Return, Qt.Key_Enter]
                                          : [Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter]
            for (const key of keys)
                keyClick(key)
            compare(clicks.count, keys.length)
        }

        // The ring drawn around the button's background while it has the keyboard focus.
        function focusRing(button) {
            const rings = Array.from(button.background.children).filter(child => "shown" in child && "gap" in child)
            compare(rings.length, 1)
            return rings[0]
        }
    }
}
