import QtQuick
import QtTest
import Wendrift

// The pages move by button and by swiping, and each page is said as it comes; "Skip" is gone
// on the last page; finishing records that onboarding was seen.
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
            id: said

            target: AppServices.announcer
            signalName: "said"
        }

        SignalSpy {
            id: settingsChanges

            target: AppServices.settings
            signalName: "changed"
        }

        function init() {
            failOnWarning(/.*/)
            finished.clear()
            said.clear()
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
            const firstPage = "Page 1 of 3. Share Anything, Instantly. Send any file"
            verify(button.Accessible.description.startsWith(firstPage), button.Accessible.description)

            mouseClick(button)
            tryCompare(screen, "currentIndex", 1)
            compare(skip.opacity, 1)
            mouseClick(button)
            tryCompare(screen, "currentIndex", 2)
            compare(said.signalArguments.map(args => args[0].split(".")[0]),
                    ["Page 2 of 3", "Page 3 of 3"])
            verify(said.signalArguments[1][0].startsWith("Page 3 of 3. Fast, Private & Offline. Transfers happen"))
            compare(button.Accessible.description, said.signalArguments[1][0])

            tryCompare(skip, "opacity", 0)
            verify(!skip.enabled)
            compare(button.text, "Get Started")
            compare(finished.count, 0)

            // Swiping back to page 2 brings both back.
            mouseDrag(screen, screen.width * 0.2, screen.height / 2, screen.width * 0.6, 0)
            tryCompare(screen, "currentIndex", 1)
            tryCompare(said, "count", 3)
            verify(said.signalArguments[2][0].startsWith("Page 2 of 3. Auto-Discover Nearby Devices."))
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
