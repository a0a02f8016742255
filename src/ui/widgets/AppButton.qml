import QtQuick
import QtQuick.Controls

// The base of the app's buttons: in the Tab chain, named by its label, and acting on Enter
// and Return as on Space (Qt Quick Controls here only acts on Space). Each kind draws its own
// background with a FocusRing in it.
Button {
    id: control

    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
}
