import QtQuick
import Wendrift

// The heading over a group of settings.
AppText {
    style: Theme.sectionTitle
    elide: Text.ElideRight
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
