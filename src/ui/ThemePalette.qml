import QtQuick

// The neutral colours of one theme; the light and the dark theme differ only in these.
QtObject {
    required property bool isDark
    required property color background
    required property color surface
    required property color fieldFill
    required property color border
    required property color text
    required property color secondary
    required property color muted
}
