import QtQuick

// One text style of the theme: font and colour role.
QtObject {
    required property string family
    required property int size
    property int weight: Font.Normal
    required property color color
    property real letterSpacing: 0

    readonly property font font: Qt.font({
        family: family,
        pixelSize: size,
        weight: weight,
        letterSpacing: letterSpacing
    })
}
