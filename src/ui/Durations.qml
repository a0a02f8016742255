import QtQuick

// How long the controls' animations run, in milliseconds: quick fades of small parts,
// changes of colour, and the moves and fades of whole panels and pages.
QtObject {
    readonly property int fast: 150
    readonly property int medium: 200
    readonly property int slow: 300
    // How long a transfer request's buttons take to fade in, ignoring keys meanwhile.
    readonly property int answerGuard: 600
}
