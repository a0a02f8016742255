import QtQuick
import QtTest
import Wendrift

// The splash keeps its own dark look in both themes and hands over when the start is done.
Item {
    id: scene

    width: 420
    height: 820

    TestCase {
        name: "SplashScreen"
        when: windowShown

        Component {
            id: splashComponent

            SplashScreen {}
        }

        SignalSpy {
            id: finished

            signalName: "finished"
        }

        function init() {
            failOnWarning(/.*/)
        }

        function cleanup() {
            AppServices.settings.themeMode = AppSettings.Dark
            tryCompare(Theme, "darkness", 1)
        }

        function test_sameInBothThemes_data() {
            return [{ tag: "light", mode: AppSettings.Light }, { tag: "dark", mode: AppSettings.Dark }]
        }

        function test_sameInBothThemes(data) {
            AppServices.settings.themeMode = data.mode
            tryCompare(Theme, "darkness", data.mode === AppSettings.Dark ? 1 : 0)

            const splash = createTemporaryObject(splashComponent, scene, { width: 420, height: 820 })

            verify(Qt.colorEqual(splash.color, "#0d0f1a"), splash.color)
        }

        function test_handsOverAfterTheStart() {
            const splash = createTemporaryObject(splashComponent, scene, { width: 420, height: 820 })
            finished.target = splash

            finished.wait(10000)

            compare(finished.count, 1)
            const result = finished.signalArguments[0][0]
            verify(result.showOnboarding)
            compare(result.selfDevice.platform, "linux")
            compare(result.selfDevice.ip, "127.0.0.1")
            // The intro has played out by then.
            compare(splash.taglineOpacity, 1)
            compare(splash.logoScale, 1)
        }
    }
}
