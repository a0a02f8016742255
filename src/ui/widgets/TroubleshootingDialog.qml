pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wendrift

// Why nearby devices may not show and what to try, a check of this device that tells what it
// finds, and the way to the settings, where discovery can be restarted. That way has the keyboard focus as the dialog opens, so Enter
// takes it; a tap outside or Escape closes the dialog, and the focus goes back where it was.
// A screen reader hears the dialog by its title.
Dialog {
    id: dialog

    // "Open Network Settings": the dialog has closed, the settings are to be opened.
    signal networkSettingsRequested()

    parent: Overlay.overlay
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (parent ? parent.width : 420) - 48)
    height: Math.min(implicitHeight, (parent ? parent.height : implicitHeight) - 48)
    modal: true
    Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.spacing.xxl
    topPadding: Theme.spacing.xxl
    title: qsTr("Can't find nearby devices?")
    // The title is drawn beside the icon below.
    header: Item {}
    footer: Item {}

    onOpened: settingsButton.forceActiveFocus()

    FocusKeeper {
        popup: dialog
    }

    background: Rectangle {
        radius: Theme.radius.xl
        color: Theme.surface
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.m

            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: Theme.radius.m
                color: Theme.withAlpha(Theme.brand, Theme.alpha.tint)

                Icon {
                    anchors.centerIn: parent
                    name: "help_outline"
                    size: 24
                    color: Theme.brand
                }
            }
            AppText {
                objectName: "troubleshootingTitle"
                Layout.fillWidth: true
                text: dialog.title
                style: Theme.dialogTitle
                wrapMode: Text.Wrap
            }
        }

        Flickable {
            id: scroller

            // Once a check has ended, its findings are kept in view, from the check's button
            // down, as they are laid out.
            property bool showsFindings: false

            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: content.implicitHeight
            contentHeight: content.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            function showFindings() {
                contentY = Math.min(deviceCheck.y, Math.max(0, contentHeight - height))
            }

            onContentHeightChanged: {
                if (showsFindings)
                    showFindings()
            }

            FocusInView {
                flickable: scroller
            }

            ColumnLayout {
                id: content

                width: scroller.width
                spacing: 0

                AppText {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacing.l
                    text: qsTr("If you connected to Wi-Fi after opening Wendrift, the discovery service may need to restart to detect devices on your current network.")
                    style: Theme.bodyMedium
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Repeater {
                    model: [
                        qsTr("Make sure both devices are connected to the same Wi-Fi network."),
                        qsTr("Ensure Wendrift is open on the other device."),
                        qsTr("If devices still aren't appearing, restart network discovery.")
                    ]

                    delegate: RowLayout {
                        id: tip

                        required property int index
                        required property string modelData

                        Layout.fillWidth: true
                        Layout.topMargin: index === 0 ? 16 : 10
                        spacing: Theme.spacing.sPlus
                        Accessible.role: Accessible.StaticText
                        Accessible.name: (index + 1) + ". " + modelData

                        Rectangle {
                            Layout.alignment: Qt.AlignTop
                            implicitWidth: 20
                            implicitHeight: 20
                            radius: Theme.radius.sPlus
                            color: Theme.withAlpha(Theme.brand, Theme.alpha.tint)

                            AppText {
                                anchors.centerIn: parent
                                text: tip.index + 1
                                style: Theme.tipNumber
                                Accessible.ignored: true
                            }
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: tip.modelData
                            style: Theme.tipText
                            wrapMode: Text.Wrap
                            Accessible.ignored: true
                        }
                    }
                }

                DeviceCheck {
                    id: deviceCheck

                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacing.l
                    onCheckEnded: {
                        scroller.showsFindings = true
                        scroller.showFindings()
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.xxl
            spacing: Theme.spacing.m

            TextButton {
                objectName: "troubleshootingCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("Cancel")
                textColor: Theme.secondary
                onClicked: dialog.close()
            }
            FilledButton {
                id: settingsButton

                objectName: "openNetworkSettings"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                leftPadding: Theme.spacing.m
                rightPadding: Theme.spacing.m
                text: qsTr("Open Network Settings")
                // Two lines rather than a cut label on the narrowest window.
                contentItem: AppText {
                    text: settingsButton.text
                    style: Theme.filledButtonLabel
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                }
                onClicked: {
                    dialog.close()
                    dialog.networkSettingsRequested()
                }
            }
        }
    }
}
