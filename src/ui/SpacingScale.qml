import QtQuick

// Space between and around items: steps of 4 from xs to xxl, and the half steps between the
// smaller ones.
QtObject {
    readonly property int xxs: 2
    readonly property int xs: 4
    readonly property int xsPlus: 6
    readonly property int s: 8
    readonly property int sPlus: 10
    readonly property int m: 12
    readonly property int mPlus: 14
    readonly property int l: 16
    readonly property int xl: 20
    readonly property int xxl: 24
}
