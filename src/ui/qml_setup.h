#pragma once

#include <QString>
#include <QUrl>

class QQmlEngine;

namespace wendrift {

// Prepares an engine for the Wendrift QML module: the bundled fonts (loaded once per
// process), the controls style, and the import path under which the module's resources lie.
void setUpQmlEngine(QQmlEngine &engine);

// The URL of a QML file of the module, e.g. "WendriftApp.qml" or "screens/HomeScreen.qml".
QUrl moduleFileUrl(const QString &file);

} // namespace wendrift
