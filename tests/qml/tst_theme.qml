import QtQuick
import QtTest
import Wendrift

// Switching the theme mode recolours what is shown, through an animated change.
Item {
    id: scene

    width: 420
    height: 820

    TestCase {
        name: "Theme"
        when: windowShown

        Component {
            id: homeComponent

            HomeScreen {}
        }

        function init() {
            failOnWarning(/.*/)
        }

        function cleanup() {
            AppServices.settings.themeMode = AppSettings.Dark
            tryCompare(Theme, "darkness", 1)
        }

        function test_switchRecolours_data() {
            return [
                { tag: "to light", from: AppSettings.Dark, to: AppSettings.Light, isDark: false,
                  background: "#f4f5ff", surface: "#ffffff", secondary: "#5a5c75",
                  muted: "#a0a3be", border: "#dddff0", text: "#1a1b2e" },
                { tag: "to dark", from: AppSettings.Light, to: AppSettings.Dark, isDark: true,
                  background: "#0d0f1a", surface: "#161826", secondary: "#8b8fa8",
                  muted: "#4a4d6a", border: "#2a2d45", text: "#e8eaff" }
            ]
        }

        function test_switchRecolours(data) {
            AppServices.settings.themeMode = data.from
            tryCompare(Theme, "darkness", data.isDark ? 0 : 1)
            const home = createTemporaryObject(homeComponent, scene, { width: 420, height: 820 })
            verify(home)
            const before = Theme.darkness

            AppServices.settings.themeMode = data.to

            compare(Theme.darkness, before, "the change animates instead of jumping")
            tryCompare(Theme, "darkness", data.isDark ? 1 : 0)
            compare(Theme.isDark, data.isDark)
            verify(Qt.colorEqual(Theme.background, data.background), Theme.background)
            verify(Qt.colorEqual(Theme.surface, data.surface), Theme.surface)
            verify(Qt.colorEqual(Theme.secondary, data.secondary), Theme.secondary)
            verify(Qt.colorEqual(Theme.muted, data.muted), Theme.muted)
            verify(Qt.colorEqual(Theme.border, data.border), Theme.border)
            verify(Qt.colorEqual(Theme.text, data.text), Theme.text)
            verify(Qt.colorEqual(home.color, data.background), home.color)
            // Pending transfers keep their colour in both themes.
            verify(Qt.colorEqual(Theme.neutral, "#4a4d6a"))
            compare(AppServices.settings.themeMode, data.to)
        }
    }
}
