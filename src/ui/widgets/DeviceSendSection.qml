pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Wendrift

// One device of a send to several: its name and code, how the send to it stands, its own
// cancel while it runs, and a card per file.
ColumnLayout {
    id: section

    required property SendTarget target

    signal cancelRequested()

    spacing: Theme.spacing.s

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.spacing.xs
        spacing: Theme.spacing.s

        Icon {
            name: section.target.icon
            size: 16
            color: Theme.secondary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            AppText {
                objectName: "sectionName"
                Layout.fillWidth: true
                text: section.target.name + "  ·  " + section.target.code
                style: Theme.tileTitle
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.Heading
            }
            AppText {
                objectName: "sectionTitle"
                Layout.fillWidth: true
                text: section.target.allDone ? section.target.title + "  ·  " + section.target.subtitle
                                             : section.target.title
                style: Theme.caption
                // Longer languages take a second line rather than lose the count.
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
            }
        }
        Spinner {
            width: 14
            height: 14
            visible: section.target.isRunning && !section.target.allDone
        }
        Icon {
            objectName: "sectionIcon"
            visible: section.target.allDone
            name: section.target.allCompleted ? "check_circle" : "cancel"
            size: 18
            color: section.target.allCompleted ? Theme.success : Theme.interrupted
        }
        TextButton {
            objectName: "sectionCancel"
            visible: section.target.isRunning
            text: qsTr("Cancel")
            textColor: Theme.danger
            Accessible.name: qsTr("Cancel the send to %1").arg(section.target.name)
            onClicked: section.cancelRequested()
        }
    }

    Repeater {
        model: section.target.items

        delegate: TransferCard {
            Layout.fillWidth: true
        }
    }
}
