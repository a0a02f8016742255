pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Wendrift

// The first launch's introduction in three pages. Finishing, by "Skip" or "Get Started",
// records that onboarding was seen and hands over to the home screen. A screen reader hears
// the shown page with the main button, and each page as it comes into view.
AppScreen {
    id: onboarding

    // This device's record from the start, passed on to the home screen.
    property deviceRecord ownDevice
    readonly property int currentIndex: flow.currentPage

    // Onboarding is over: replace it by the home screen.
    signal finished()

    objectName: "onboardingScreen"

    onCurrentIndexChanged: AppServices.announcer.say(spokenPage(currentIndex))

    // The page of that index as a screen reader is to hear it: which it is, and its texts.
    function spokenPage(index: int): string {
        const page = pages.itemAt(index) as OnboardingPage
        return page ? indicator.label(index) + ". " + page.spoken : ""
    }

    OnboardingController {
        id: flow

        currentPage: pages.nearestIndex
        onScrollRequested: page => pages.scrollTo(page, 420, Easing.InOutCubic)
        onHomeRequested: onboarding.finished()
    }

    TextButton {
        id: skip

        objectName: "skipButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: Theme.spacing.m
        anchors.rightMargin: Theme.spacing.l
        text: qsTr("Skip")
        textColor: Theme.secondary
        opacity: flow.isLast ? 0 : 1
        enabled: !flow.isLast
        onClicked: flow.skip()

        Behavior on opacity {
            NumberAnimation { duration: Theme.duration.medium }
        }
    }

    PagedView {
        id: pages

        anchors.top: skip.bottom
        anchors.bottom: footer.top
        anchors.left: parent.left
        anchors.right: parent.right

        OnboardingPage {
            colour: Theme.brand
            title: qsTr("Share Anything,\nInstantly")
            body: qsTr("Send any file — photos, documents, videos — to nearby devices with a single tap. No cables. No accounts.")

            WifiBroadcast {
                anchors.centerIn: parent
                width: 44
                height: 44
                color: Theme.brand
            }
        }
        OnboardingPage {
            colour: Theme.accent
            title: qsTr("Auto-Discover\nNearby Devices")
            body: qsTr("Wendrift automatically finds all devices on the same Wi-Fi network. Just open the app and they appear.")

            RadarGlyph {
                anchors.centerIn: parent
                width: 44
                height: 44
                color: Theme.accent
            }
        }
        OnboardingPage {
            colour: Theme.success
            title: qsTr("Fast, Private\n& Offline")
            body: qsTr("Transfers happen directly between devices over TCP — no internet required, no data ever leaves your network.")

            Icon {
                anchors.centerIn: parent
                name: "lock"
                outlined: true
                size: 44
                color: Theme.success
            }
        }
    }

    ColumnLayout {
        id: footer

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        anchors.bottomMargin: 40
        spacing: 36

        OnboardingIndicator {
            id: indicator

            Layout.alignment: Qt.AlignHCenter
            count: flow.pageCount
            currentIndex: flow.currentPage
        }
        OnboardingButton {
            objectName: "mainButton"
            Layout.fillWidth: true
            lastPage: flow.isLast
            Accessible.description: onboarding.spokenPage(onboarding.currentIndex)
            onClicked: flow.next()
        }
    }
}
