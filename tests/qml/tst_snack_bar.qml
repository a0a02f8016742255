import QtQuick
import QtTest
import Wendrift

// A message of the snack bar is said to a screen reader as it shows, once: a message carried
// over from a screen that closed, which was said there, is shown without a word.
Item {
    id: scene

    width: 420
    height: 820

    SnackBar {
        id: bar
    }

    SignalSpy {
        id: said

        target: AppServices.announcer
        signalName: "said"
    }

    TestCase {
        name: "SnackBar"
        when: windowShown

        function test_saidOnce() {
            said.clear()
            bar.show("1 file removed", 2000)
            bar.showTitled("Discovery restarted successfully", "Searching for nearby devices.",
                           Theme.success, 4000, "")
            compare(said.signalArguments.map(args => args[0]),
                    ["1 file removed",
                     "Discovery restarted successfully. Searching for nearby devices."])

            bar.showHeard("Discovery restarted successfully", "Searching for nearby devices.",
                          Theme.success, 4000, "")
            compare(said.count, 2)
            compare(bar.message, "Discovery restarted successfully")
            verify(bar.shown)
        }
    }
}
