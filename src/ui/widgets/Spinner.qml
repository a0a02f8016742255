import QtQuick
import QtQuick.Shapes
import Wendrift

// A small turning arc for "still working". It turns in steps of a timer rather than with a
// free-running animation: a window whose display does not pace its frames (a virtual X
// server, say) would otherwise redraw as fast as it can and take the CPU from the work the
// spinner stands for.
Item {
    id: spinner

    property color color: Theme.accent
    property real strokeWidth: 2
    property bool running: visible

    implicitWidth: 18
    implicitHeight: 18

    Shape {
        id: arc

        anchors.fill: parent
        // Smooth edges for so small a curve.
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: spinner.color
            strokeWidth: spinner.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: spinner.width / 2
                centerY: spinner.height / 2
                radiusX: (spinner.width - spinner.strokeWidth) / 2
                radiusY: (spinner.height - spinner.strokeWidth) / 2
                startAngle: 0
                sweepAngle: 270
            }
        }
    }

    // 30 steps a second, one turn a second.
    Timer {
        interval: 33
        repeat: true
        running: spinner.running
        onTriggered: arc.rotation = (arc.rotation + 12) % 360
    }
}
