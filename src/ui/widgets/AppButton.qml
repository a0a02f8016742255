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

    // Whether keys press it; a dialog may have its buttons refuse them for a moment.
    property bool answersKeys: true

    Keys.onReturnPressed: {
        if (control.answersKeys)
            control.clicked()
    }
    Keys.onEnterPressed: {
        if (control.answersKeys)
            control.clicked()
    }
    // Space goes on to the button's own handling unless keys are refused.
    Keys.onSpacePressed: event => event.accepted = !control.answersKeys
}
