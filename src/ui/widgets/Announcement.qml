pragma ComponentBehavior: Bound
import QtQuick
import Wendrift

// Speaks what the app's announcer says. A screen reader speaks an item of the notification
// role as it comes into view, once each time, while the keyboard focus is elsewhere; so each
// text hides an item, names it and shows it again. The texts take turns over a few items: a
// screen reader reads the name when it gets to the event, and by then a single item could
// already carry the next text. Nothing is drawn.
Item {
    id: announcement

    property int next: 0

    objectName: "announcement"

    Repeater {
        id: voices

        model: 3

        Item {
            width: 1
            height: 1
            visible: false
            Accessible.role: Accessible.Notification
            Accessible.name: ""
        }
    }

    Connections {
        target: AppServices.announcer

        function onAnnounced(text: string) {
            const voice = voices.itemAt(announcement.next)
            announcement.next = (announcement.next + 1) % voices.count
            voice.visible = false
            voice.Accessible.name = text
            voice.visible = true
        }
    }
}
