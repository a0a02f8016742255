pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The application root: the theme in force around the navigation stack, which starts with
// the splash screen. The splash gives way to the onboarding screen on the first launch and
// to the home screen afterwards.
Rectangle {
    id: root

    color: Theme.background
    Material.theme: Theme.isDark ? Material.Dark : Material.Light
    Material.primary: Theme.brand
    Material.accent: Theme.brand
    Material.background: Theme.background
    Material.foreground: Theme.text

    // Quitting closes the window, the same way out as its close button. (qmllint here does
    // not know the StandardKey enumeration.)
    Shortcut {
        sequences: [StandardKey.Quit] // qmllint disable unqualified
        onActivated: root.Window.window.close()
    }

    AppStack {
        id: stack

        anchors.fill: parent
        initialItem: splash
    }

    // A screen reader hears nothing of the focus given before the window was active: as it
    // becomes active, the focus moves off and back onto the shown screen's first control.
    Connections {
        target: root.Window.window

        function onActiveChanged() {
            if (root.Window.active)
                stack.forceActiveFocus()
        }
    }

    Announcement {}

    // Dialogs are drawn on the window's overlay, outside the screens: in a right-to-left
    // language it is mirrored as they are. (qmllint here does not know the application's
    // layoutDirection.)
    Binding {
        target: root.Overlay.overlay
        property: "LayoutMirroring.enabled"
        value: Qt.application.layoutDirection === Qt.RightToLeft // qmllint disable
    }
    Binding {
        target: root.Overlay.overlay
        property: "LayoutMirroring.childrenInherit"
        value: true
    }

    Component {
        id: splash

        SplashScreen {
            onFinished: result => AppRoutes.replace(stack, result.showOnboarding ? onboarding : home,
                                                    { ownDevice: result.selfDevice }, 500)
        }
    }

    Component {
        id: onboarding

        OnboardingScreen {
            id: onboardingScreen

            onFinished: AppRoutes.replace(stack, home, { ownDevice: onboardingScreen.ownDevice }, 450)
        }
    }

    Component {
        id: home

        HomeScreen {}
    }
}
