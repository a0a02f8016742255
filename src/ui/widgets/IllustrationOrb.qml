import QtQuick
import Qt5Compat.GraphicalEffects
import Wendrift

// The picture of an onboarding page: a breathing tint behind a round face that holds the
// page's icon, outlined and softly shadowed in the page colour.
Item {
    id: orb

    required property color colour
    default property alias icon: face.data
    property real breath

    implicitWidth: 140
    implicitHeight: 140

    SequentialAnimation on breath {
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 2000 }
        NumberAnimation { from: 1; to: 0; duration: 2000 }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 120 + 20 * orb.breath
        height: width
        radius: width / 2
        color: Theme.withAlpha(orb.colour, 0x22 / 255)
    }

    RectangularGlow {
        anchors.fill: face
        glowRadius: 12
        spread: 0.2
        cornerRadius: face.radius + glowRadius
        color: Theme.withAlpha(orb.colour, 0.15)
    }

    Rectangle {
        id: face

        anchors.centerIn: parent
        width: 100
        height: 100
        radius: width / 2
        color: Theme.surface
        border.width: 1.5
        border.color: Theme.withAlpha(orb.colour, Theme.alpha.outline)
    }
}
