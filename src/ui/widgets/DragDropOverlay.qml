pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Wendrift

// Covers the screen while files are dragged over it: what lies behind, blurred and tinted,
// and a card that invites the drop. It takes no input; the drop target lies beside it.
Item {
    id: overlay

    // What lies behind the overlay, to be blurred; never an item that holds the overlay.
    required property Item backdrop
    // A drag with files is over the screen: the card turns blue and says to let go.
    property bool isHovering: false

    // The blurred copy stands on the page's own colour, so that nothing sharp shows through
    // where the screen has no fill of its own.
    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    GaussianBlur {
        anchors.fill: parent
        source: ShaderEffectSource {
            sourceItem: overlay.visible ? overlay.backdrop : null
            hideSource: false
        }
        deviation: 6
        radius: 18
        samples: 37
    }

    Rectangle {
        anchors.fill: parent
        color: overlay.isHovering ? Theme.dropTintHovering : Theme.dropTint
    }

    Rectangle {
        id: card

        objectName: "dropCard"
        anchors.centerIn: parent
        width: 280
        height: content.implicitHeight + 64
        radius: Theme.radius.m
        border.width: 1.5
        border.color: overlay.isHovering ? Theme.dropBlue : Theme.dropCardOutline
        color: overlay.isHovering ? Theme.dropCardFillHovering : Theme.dropCardFill
        Accessible.role: Accessible.StaticText
        Accessible.name: (overlay.isHovering ? hoveringTitle.text : idleTitle.text) + ". " + caption.text

        Behavior on color {
            ColorAnimation { duration: 180; easing.type: Easing.OutCubic }
        }
        Behavior on border.color {
            ColorAnimation { duration: 180; easing.type: Easing.OutCubic }
        }

        Column {
            id: content

            anchors.centerIn: parent
            width: parent.width - 32

            // Each pair shows one look per state; switching cross-fades them.
            Item {
                width: parent.width
                height: 36

                Icon {
                    anchors.centerIn: parent
                    name: "upload_file"
                    size: 36
                    color: Theme.dropIcon
                    opacity: overlay.isHovering ? 0 : 1

                    Behavior on opacity {
                        NumberAnimation { duration: Theme.duration.fast }
                    }
                }
                Icon {
                    anchors.centerIn: parent
                    name: "upload_file"
                    size: 36
                    color: Theme.dropBlue
                    opacity: overlay.isHovering ? 1 : 0

                    Behavior on opacity {
                        NumberAnimation { duration: Theme.duration.fast }
                    }
                }
            }

            Item {
                width: parent.width
                height: 16
            }

            Item {
                width: parent.width
                height: idleTitle.implicitHeight

                AppText {
                    id: idleTitle

                    objectName: "dropTitleIdle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Drop files to send")
                    style: Theme.dropTitle
                    opacity: overlay.isHovering ? 0 : 1

                    Behavior on opacity {
                        NumberAnimation { duration: Theme.duration.fast }
                    }
                }
                AppText {
                    id: hoveringTitle

                    objectName: "dropTitleHovering"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Release to send")
                    style: Theme.dropTitleHovering
                    opacity: overlay.isHovering ? 1 : 0

                    Behavior on opacity {
                        NumberAnimation { duration: Theme.duration.fast }
                    }
                }
            }

            Item {
                width: parent.width
                height: 6
            }

            AppText {
                id: caption

                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Folders supported")
                style: Theme.dropCaption
            }
        }
    }
}
