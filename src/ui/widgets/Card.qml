import QtQuick
import Wendrift

// A rounded panel on the page: surface fill and a thin outline.
Rectangle {
    radius: Theme.cardRadius
    color: Theme.surface
    border.color: Theme.border
    border.width: 1
}
