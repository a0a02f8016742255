import QtQuick
import QtTest
import Wendrift

// The pages move by button and by swiping; "Skip" is gone on the last page; finishing
// records that onboarding was seen.
Item {
    id: scene

    width: 420
    height: 820

    TestCase {
        name: "Onboarding"
        when: windowShown

        Component {
            id: onboardingComponent

            OnboardingScreen {}
        }

        SignalSpy {
            id: finished

            signalName: "finished"
        }

        SignalSpy {
            id: settingsChanges

            target: AppServices.settings
            signalName: "changed"
        }

        function init() {
            failOnWarning(/.*/)
            finished.clear()
            settingsChanges.clear()
        }

        function createScreen() {
            const screen = createTemporaryObject(onboardingComponent, scene, { width: 420, height: 820 })
            finished.target = screen
            return screen
        }

        function test_skipGoesAwayOnTheLastPage() {
            const screen = createScreen()
            const skip = findChild(screen, "skipButton")
            const button = findChild(screen, "mainButton")
            compare(skip.opacity, 1)
            verify(skip.enabled)
            compare(button.text, "Next")

            mouseClick(button)
            tryCompare(screen, "currentIndex", 1)
            compare(skip.opacity, 1)
            mouseClick(button)
            tryCompare(screen, "currentIndex", 2)

            tryCompare(skip, "opacity", 0)
            verify(!skip.enabled)
            compare(button.text, "Get Started")
            compare(finished.count, 0)

            // Swiping back to page 2 brings both back.
            mouseDrag(screen, screen.width * 0.2, screen.height / 2, screen.width * 0.6, 0)
            tryCompare(screen, "currentIndex", 1)
            tryCompare(skip, "opacity", 1)
            verify(skip.enabled)
            compare(button.text, "Next")
        }

        function test_skipFinishesAtOnce() {
            const screen = createScreen()

            mouseClick(findChild(screen, "skipButton"))

            compare(finished.count, 1)
            compare(settingsChanges.count, 1)
            compare(AppServices.settings.onboardingSeen, true)
            compare(screen.currentIndex, 0)
        }

        function test_getStartedFinishes() {
            const screen = createScreen()
            const button = findChild(screen, "mainButton")
            mouseClick(button)
            tryCompare(screen, "currentIndex", 1)
            mouseClick(button)
            tryCompare(screen, "currentIndex", 2)
            tryCompare(button, "text", "Get Started")

            mouseClick(button)
            mouseClick(button)

            compare(finished.count, 1)
            compare(settingsChanges.count, 1)
            compare(AppServices.settings.onboardingSeen, true)
        }
    }
}
