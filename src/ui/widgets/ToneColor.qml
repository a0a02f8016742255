import QtQuick
import Wendrift

// The colour of the theme in force for a status's tone, as a TransferListModel row names it:
// the one place where tones become colours.
QtObject {
    required property int tone

    readonly property color color: {
        switch (tone) {
        case TransferListModel.BrandTone: return Theme.brand
        case TransferListModel.AccentTone: return Theme.accent
        case TransferListModel.SuccessTone: return Theme.success
        case TransferListModel.DangerTone: return Theme.danger
        case TransferListModel.WarningTone: return Theme.warning
        default: return Theme.neutral
        }
    }
}
