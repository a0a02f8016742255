import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Wendrift

// The main button of the onboarding: "Next" with an arrow on brand, then "Get Started"
// on the brand-to-accent gradient on the last page.
AppButton {
    id: control

    required property bool lastPage

    implicitHeight: 52
    topInset: 0
    bottomInset: 0
    text: lastPage ? qsTr("Get Started") : qsTr("Next")

    background: Item {
        RectangularGlow {
            anchors.fill: parent
            anchors.topMargin: Theme.spacing.xsPlus
            anchors.bottomMargin: -6
            glowRadius: 8
            spread: 0.1
            cornerRadius: 16 + glowRadius
            color: Theme.withAlpha(Theme.brand, 0.35)
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.radius.l
            color: Theme.brand

            FocusRing {
                shown: control.visualFocus
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.radius.l
            opacity: control.lastPage ? 1 : 0
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.brand }
                GradientStop { position: 1; color: Theme.accent }
            }

            Behavior on opacity {
                NumberAnimation { duration: 280 }
            }
        }
    }

    contentItem: Item {
        RowLayout {
            anchors.centerIn: parent
            spacing: Theme.spacing.s

            AppText {
                text: control.text
                style: Theme.onboardingButtonLabel
            }
            Icon {
                visible: !control.lastPage
                name: "arrow_forward"
                size: 18
                color: Theme.textOnBrand
            }
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
