import QtQuick

// Opacities at which a colour is laid over another: tints, outlines and the states of a
// pressed or hovered control.
QtObject {
    // A hover's or an alternate fill.
    readonly property real faint: 0.06
    // A panel's or a pressed control's fill.
    readonly property real subtle: 0.10
    // The fill behind an icon or a label in the same colour: tiles, chips.
    readonly property real tint: 0.12
    // An outline around such a fill.
    readonly property real outline: 0.30
    readonly property real strongOutline: 0.40
    // What hovering and pressing add to a control's fill.
    readonly property real hovered: 0.04
    readonly property real pressed: 0.08
}
