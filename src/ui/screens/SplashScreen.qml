pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Wendrift

// The first screen: the animated logo while the start runs behind it. It keeps its own
// dark colours whatever the theme, and hands over to the next screen when the start is done.
Rectangle {
    id: splash

    // The start is done: replace the splash by the screen the result asks for.
    signal finished(initResult result)

    // Values of the intro timeline.
    property real logoScale: 0.5
    property real logoOpacity: 0
    property real titleOpacity: 0
    property real titleShift: 1
    property real taglineOpacity: 0
    property real pulse

    objectName: "splashScreen"
    color: Theme.dark.background

    StartupController {
        id: startup

        onNavigate: result => splash.finished(result)
    }

    // The intro: one 1600 ms timeline; each value runs over its own part of it.
    ParallelAnimation {
        running: true

        NumberAnimation {
            target: splash; property: "logoScale"; from: 0.5; to: 1
            duration: 880; easing.type: Easing.OutBack
        }
        NumberAnimation {
            target: splash; property: "logoOpacity"; from: 0; to: 1
            duration: 640; easing.type: Easing.OutCubic
        }
        SequentialAnimation {
            PauseAnimation { duration: 560 }
            ParallelAnimation {
                NumberAnimation {
                    target: splash; property: "titleOpacity"; from: 0; to: 1
                    duration: 480; easing.type: Easing.OutCubic
                }
                NumberAnimation {
                    target: splash; property: "titleShift"; from: 1; to: 0
                    duration: 480; easing.type: Easing.OutCubic
                }
            }
        }
        SequentialAnimation {
            PauseAnimation { duration: 880 }
            NumberAnimation {
                target: splash; property: "taglineOpacity"; from: 0; to: 1
                duration: 480; easing.type: Easing.OutCubic
            }
            PauseAnimation { duration: 240 }
        }
    }

    SequentialAnimation on pulse {
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 1.18; duration: 1400; easing.type: Easing.InOutCubic }
        NumberAnimation { from: 1.18; to: 1; duration: 1400; easing.type: Easing.InOutCubic }
    }

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: splash.width / 2; centerY: splash.height / 2
                centerRadius: Math.min(splash.width, splash.height)
                focalX: centerX; focalY: centerY
                GradientStop { position: 0; color: Theme.splashGlow }
                GradientStop { position: 1; color: Theme.dark.background }
            }
            PathLine { x: splash.width; y: 0 }
            PathLine { x: splash.width; y: splash.height }
            PathLine { x: 0; y: splash.height }
            PathLine { x: 0; y: 0 }
        }
    }

    // The logo and its words stand in the middle of the screen, or, while the start has
    // failed, in the middle of the room above the failure panel.
    Item {
        id: stage

        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: failure.visible ? failure.top : parent.bottom

        Column {
            anchors.centerIn: parent

            LogoOrb {
                anchors.horizontalCenter: parent.horizontalCenter
                pulse: splash.pulse
                scale: splash.logoScale
                opacity: splash.logoOpacity
            }
            AppText {
                id: title

                objectName: "splashTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 28
                text: "Wendrift"
                style: Theme.splashTitle
                lineHeightMode: Text.FixedHeight
                lineHeight: 32
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                opacity: splash.titleOpacity
                transform: Translate {
                    y: splash.titleShift * 0.4 * (title.height - title.topPadding)
                }
            }
            AppText {
                objectName: "splashTagline"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: Theme.spacing.s
                text: qsTr("Share files instantly over LAN")
                style: Theme.splashTagline
                opacity: splash.taglineOpacity
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        spacing: Theme.spacing.sPlus
        opacity: splash.taglineOpacity
        visible: startup.phase !== StartupController.Failed

        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Connecting…")
            style: Theme.splashStatus
            Accessible.role: Accessible.StatusBar
            Accessible.name: text
        }
        PulsingDots {
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }

    StartupFailure {
        id: failure

        objectName: "startupFailure"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacing.xxl
        visible: startup.phase === StartupController.Failed
        message: startup.failureText
        offersStopReceiver: startup.canStopBackgroundReceiver
        onRetryRequested: startup.retry()
        onStopReceiverRequested: startup.stopBackgroundReceiver()
        onContinueRequested: startup.continueAnyway()
    }

    Component.onCompleted: startup.start()
}
