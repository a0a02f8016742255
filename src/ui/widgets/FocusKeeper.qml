import QtQuick
import QtQuick.Templates as T

// Gives the keyboard focus back to the item that held it when the popup opened, once the
// popup has closed; left alone, a closing popup hands it to the window's root instead.
QtObject {
    id: keeper

    required property T.Popup popup
    property Item holder: null

    readonly property Connections watch: Connections {
        target: keeper.popup

        function onAboutToShow() {
            keeper.holder = keeper.popup.parent ? keeper.popup.parent.Window.activeFocusItem : null
        }
        function onClosed() {
            if (keeper.holder && keeper.holder.visible)
                keeper.holder.forceActiveFocus()
            keeper.holder = null
        }
    }
}
