import QtQuick
import Wendrift

// Speaks what the app's announcer says. A screen reader speaks an item of the notification
// role as it comes into view, once each time, while the keyboard focus is elsewhere; so each
// text hides the item, names it and shows it again. Nothing is drawn.
Item {
    id: announcement

    objectName: "announcement"
    width: 1
    height: 1
    visible: false

    Accessible.role: Accessible.Notification
    Accessible.name: ""

    Connections {
        target: AppServices.announcer

        function onSaid(text: string) {
            announcement.visible = false
            announcement.Accessible.name = text
            announcement.visible = true
        }
    }
}
