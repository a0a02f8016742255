import QtQuick
import QtQuick.Shapes
import Wendrift

// The logo: a breathing glow behind a dark ring that holds the brand-gradient core with
// the broadcast mark. `pulse` (1.0 to 1.18) grows the glow and makes it fainter.
Item {
    id: orb

    property real pulse: 1

    implicitWidth: 150
    implicitHeight: 150

    Shape {
        anchors.centerIn: parent
        width: 150
        height: 150
        scale: orb.pulse

        ShapePath {
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: 75; centerY: 75; centerRadius: 75
                focalX: 75; focalY: 75
                GradientStop { position: 0; color: Theme.withAlpha(Theme.brand, (2 - orb.pulse) * 0.22) }
                GradientStop { position: 1; color: Theme.withAlpha(Theme.brand, 0) }
            }
            PathAngleArc {
                centerX: 75; centerY: 75; radiusX: 75; radiusY: 75
                startAngle: 0; sweepAngle: 360
            }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 100
        height: 100
        radius: width / 2
        color: Theme.dark.surface
        border.width: 1.5
        border.color: Theme.withAlpha(Theme.brand, Theme.alpha.strongOutline)
    }

    Shape {
        anchors.centerIn: parent
        width: 80
        height: 80
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: 80; y2: 80
                GradientStop { position: 0; color: Theme.brand }
                GradientStop { position: 1; color: Theme.accent }
            }
            PathAngleArc {
                centerX: 40; centerY: 40; radiusX: 40; radiusY: 40
                startAngle: 0; sweepAngle: 360
            }
        }
    }

    WifiBroadcast {
        anchors.centerIn: parent
        width: 36
        height: 36
        color: Theme.textOnBrand
    }
}
