import QtQuick
import QtQuick.Shapes
import Wendrift

// The product's logo: a paper plane gliding over two drifting waves, white on a rounded
// orange tile. Drawn on an 80-unit grid and scaled to the item.
Item {
    id: logo

    implicitWidth: 80
    implicitHeight: 80
    // Multisampling gives the curves smooth edges.
    layer.enabled: true
    layer.samples: 4

    Shape {
        width: 80
        height: 80
        scale: Math.min(logo.width, logo.height) / 80
        transformOrigin: Item.TopLeft

        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: 80; y2: 80
                GradientStop { position: 0; color: Theme.orange }
                GradientStop { position: 1; color: Theme.orangeDeep }
            }
            PathSvg {
                path: "M 20 0 H 60 A 20 20 0 0 1 80 20 V 60 A 20 20 0 0 1 60 80 H 20 "
                      + "A 20 20 0 0 1 0 60 V 20 A 20 20 0 0 1 20 0 Z"
            }
        }
        // The waves the plane drifts over, the far one fainter.
        ShapePath {
            strokeColor: Theme.withAlpha(Theme.textOnBrand, 0.35)
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: "M 16 68 C 24 63 31 63 39 68 S 54 73 64 67" }
        }
        ShapePath {
            strokeColor: Theme.withAlpha(Theme.textOnBrand, 0.7)
            strokeWidth: 3.5
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: "M 12 58 C 21 52 29 52 38 58 S 55 64 67 56" }
        }
        // The plane: its near wing, and the far wing under it in shade.
        ShapePath {
            strokeColor: "transparent"
            fillColor: Theme.withAlpha(Theme.textOnBrand, 0.75)
            PathSvg { path: "M 64 14 L 33 40 L 39 52 Z" }
        }
        ShapePath {
            strokeColor: "transparent"
            fillColor: Theme.textOnBrand
            PathSvg { path: "M 64 14 L 14 33 L 33 40 Z" }
        }
    }
}
