import QtQuick
import QtQuick.Layouts
import Wendrift

// Files waiting for the user to tap a device, or dropped items still being scanned. While
// scanning there is nothing to discard, so the close button shows only with files. A notice
// (items handed in that could not be read) shows under the files, or alone.
Rectangle {
    id: banner

    required property bool indexing
    required property string text
    property string notice: ""

    // The close button: the waiting files are to be discarded.
    signal closeRequested()

    implicitHeight: Math.max(row.implicitHeight, 36) + 16
    radius: Theme.radius.mPlus
    color: Theme.withAlpha(Theme.brand, Theme.alpha.subtle)
    border.color: Theme.withAlpha(Theme.brand, Theme.alpha.outline)
    border.width: 1

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: Theme.spacing.mPlus
        anchors.rightMargin: banner.indexing ? 14 : 4
        spacing: Theme.spacing.sPlus

        Spinner {
            visible: banner.indexing
            implicitWidth: 16
            implicitHeight: 16
            color: Theme.brand
            strokeWidth: 2
        }
        Icon {
            visible: !banner.indexing
            name: "attach_file"
            size: 18
            color: Theme.brand
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.xxs

            AppText {
                objectName: "bannerText"
                Layout.fillWidth: true
                visible: text !== ""
                text: banner.indexing ? qsTr("Scanning dropped files…") : banner.text
                style: Theme.bannerText
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            AppText {
                objectName: "bannerNotice"
                Layout.fillWidth: true
                visible: text !== ""
                text: banner.notice
                style: Theme.fieldError
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        IconButton {
            objectName: "bannerClose"
            visible: !banner.indexing
            implicitWidth: 36
            implicitHeight: 36
            iconName: "close"
            iconSize: 16
            iconColor: Theme.muted
            description: qsTr("Discard the waiting files")
            onClicked: banner.closeRequested()
        }
    }
}
