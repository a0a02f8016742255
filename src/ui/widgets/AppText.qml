import QtQuick
import Wendrift

// Text in one of the theme's styles. Always plain text: names and file names from peers
// must never be read as markup.
Text {
    property TextStyle style: Theme.bodyLarge

    font: style.font
    color: style.color
    textFormat: Text.PlainText
    // Read by screen readers as it stands.
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
