pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Wendrift

// "Check this device": runs the device check and lists what it found, one line each, marked
// fine, a problem, or not known.
ColumnLayout {
    id: check

    // A check has ended and its findings are listed.
    signal checkEnded()

    spacing: Theme.spacing.s

    DeviceCheckController {
        id: controller

        onChanged: {
            if (!checking && summary !== "")
                check.checkEnded()
        }
    }

    OutlineButton {
        objectName: "checkDevice"
        Layout.fillWidth: true
        iconName: "network_check"
        // Stays enabled while a check runs (a press then does nothing), so that the keyboard
        // focus and the screen reader stay where they are.
        text: controller.checking ? qsTr("Checking…") : qsTr("Check this device")
        onClicked: controller.check()
    }

    AppText {
        objectName: "deviceCheckSummary"
        Layout.fillWidth: true
        visible: text !== ""
        text: controller.summary
        style: Theme.bodySmallStrong
        wrapMode: Text.Wrap
        // A notification that appears is what screen readers speak while the focus stays on
        // the button.
        Accessible.role: Accessible.Notification
    }

    Repeater {
        objectName: "deviceCheckLines"
        model: controller.lines

        delegate: RowLayout {
            id: line

            required property var modelData

            Layout.fillWidth: true
            spacing: Theme.spacing.s
            Accessible.role: Accessible.StaticText
            Accessible.name: lineText.text

            Icon {
                Layout.alignment: Qt.AlignTop
                name: line.modelData.kind === "fine" ? "check_circle"
                      : line.modelData.kind === "problem" ? "error_outline" : "help_outline"
                size: 16
                color: line.modelData.kind === "fine" ? Theme.success
                       : line.modelData.kind === "problem" ? Theme.danger : Theme.warning
            }
            AppText {
                id: lineText

                Layout.fillWidth: true
                text: line.modelData.text
                style: Theme.tipText
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
    }
}
