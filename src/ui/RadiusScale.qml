import QtQuick

// Corner radii, on the same steps as the spacing scale: a name stands for the same number in
// both. Round ends and circles take half their height instead.
QtObject {
    readonly property int s: 8
    readonly property int sPlus: 10
    readonly property int m: 12
    readonly property int mPlus: 14
    readonly property int l: 16
    readonly property int xl: 20
}
