import QtQuick
import QtQuick.Shapes
import Wendrift

// The broadcast mark: a dot sending two waves to either side. Drawn on a 24-unit grid and
// scaled to the item.
Shape {
    id: mark

    property color color: Theme.textOnBrand
    readonly property real unit: Math.min(width, height) / 24
    readonly property real centreX: width / 2
    readonly property real centreY: height / 2

    implicitWidth: 24
    implicitHeight: 24
    // Multisampling gives the curves smooth edges.
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeColor: "transparent"
        fillColor: mark.color
        PathAngleArc {
            centerX: mark.centreX; centerY: mark.centreY
            radiusX: 2.4 * mark.unit; radiusY: 2.4 * mark.unit
            startAngle: 0; sweepAngle: 360
        }
    }
    ShapePath {
        strokeColor: mark.color
        strokeWidth: 2 * mark.unit
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        PathAngleArc {
            centerX: mark.centreX; centerY: mark.centreY
            radiusX: 6 * mark.unit; radiusY: 6 * mark.unit
            startAngle: -42; sweepAngle: 84
        }
        PathAngleArc {
            centerX: mark.centreX; centerY: mark.centreY
            radiusX: 6 * mark.unit; radiusY: 6 * mark.unit
            startAngle: 138; sweepAngle: 84
        }
        PathAngleArc {
            centerX: mark.centreX; centerY: mark.centreY
            radiusX: 10.2 * mark.unit; radiusY: 10.2 * mark.unit
            startAngle: -40; sweepAngle: 80
        }
        PathAngleArc {
            centerX: mark.centreX; centerY: mark.centreY
            radiusX: 10.2 * mark.unit; radiusY: 10.2 * mark.unit
            startAngle: 140; sweepAngle: 80
        }
    }
}
