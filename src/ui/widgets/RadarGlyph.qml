import QtQuick
import QtQuick.Shapes
import Wendrift

// The discovery mark: a radar screen, two rings round a centre, with the beam sweeping up
// to the right and a device it found. Drawn on a 24-unit grid and scaled.
Shape {
    id: radar

    required property color color
    readonly property real unit: Math.min(width, height) / 24
    readonly property real centreX: width / 2
    readonly property real centreY: height / 2

    implicitWidth: 24
    implicitHeight: 24
    // Multisampling gives the curves smooth edges.
    layer.enabled: true
    layer.samples: 4

    // The sweep: a faint wedge trailing the beam.
    ShapePath {
        strokeColor: "transparent"
        fillColor: Theme.withAlpha(radar.color, 0.4)
        startX: radar.centreX; startY: radar.centreY
        PathAngleArc {
            centerX: radar.centreX; centerY: radar.centreY
            radiusX: 10 * radar.unit; radiusY: 10 * radar.unit
            startAngle: -105; sweepAngle: 60
        }
        PathLine { x: radar.centreX; y: radar.centreY }
    }
    ShapePath {
        strokeColor: radar.color
        strokeWidth: 2 * radar.unit
        fillColor: "transparent"
        PathAngleArc {
            centerX: radar.centreX; centerY: radar.centreY
            radiusX: 10 * radar.unit; radiusY: 10 * radar.unit
            startAngle: 0; sweepAngle: 360
        }
    }
    ShapePath {
        strokeColor: Theme.withAlpha(radar.color, 0.55)
        strokeWidth: 1.5 * radar.unit
        fillColor: "transparent"
        PathAngleArc {
            centerX: radar.centreX; centerY: radar.centreY
            radiusX: 5 * radar.unit; radiusY: 5 * radar.unit
            startAngle: 0; sweepAngle: 360
        }
    }
    // The beam.
    ShapePath {
        strokeColor: radar.color
        strokeWidth: 2 * radar.unit
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        startX: radar.centreX; startY: radar.centreY
        PathLine {
            x: radar.centreX + 10 * radar.unit * Math.cos(-45 * Math.PI / 180)
            y: radar.centreY + 10 * radar.unit * Math.sin(-45 * Math.PI / 180)
        }
    }
    ShapePath {
        strokeColor: "transparent"
        fillColor: radar.color
        PathAngleArc {
            centerX: radar.centreX; centerY: radar.centreY
            radiusX: 1.8 * radar.unit; radiusY: 1.8 * radar.unit
            startAngle: 0; sweepAngle: 360
        }
    }
    // A device found on the last turn.
    ShapePath {
        strokeColor: "transparent"
        fillColor: radar.color
        PathAngleArc {
            centerX: radar.centreX + 7.4 * radar.unit * Math.cos(140 * Math.PI / 180)
            centerY: radar.centreY + 7.4 * radar.unit * Math.sin(140 * Math.PI / 180)
            radiusX: 1.5 * radar.unit; radiusY: 1.5 * radar.unit
            startAngle: 0; sweepAngle: 360
        }
    }
}
