import QtQuick
import QtQuick.Layouts
import Wendrift

// Where received files go: the folder in short, why it cannot be used when it cannot, and
// the way to see it in the file manager.
Card {
    id: card

    required property string location
    required property string problem

    signal revealRequested()

    implicitHeight: row.implicitHeight + 32

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.margins: Theme.spacing.l
        anchors.rightMargin: Theme.spacing.s
        spacing: Theme.spacing.mPlus

        Icon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Theme.spacing.xxs
            name: "folder"
            size: 22
            color: Theme.secondary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.xxs

            AppText {
                Layout.fillWidth: true
                text: qsTr("Current Saved Location")
                style: Theme.titleMedium
                elide: Text.ElideRight
            }
            AppText {
                objectName: "saveLocation"
                Layout.fillWidth: true
                text: card.location
                style: Theme.cardDetail
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Current Saved Location: %1").arg(text)
            }
            AppText {
                objectName: "saveFolderProblem"
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacing.xs
                visible: card.problem !== ""
                text: card.problem
                style: Theme.fieldError
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }
        IconButton {
            objectName: "revealFolder"
            Layout.alignment: Qt.AlignVCenter
            iconName: "folder_open"
            iconSize: 20
            description: qsTr("Show in File Manager")
            onClicked: card.revealRequested()
        }
    }
}
