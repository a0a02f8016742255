#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace wendrift {

// The Lottie document with every layer named one of `names` made invisible: the layer's
// opacity becomes 0, which hides it and everything drawn inside it, while the layer indices
// other layers take as parents stay valid. Layers are looked for at every depth: the
// top-level layers and those of each precomposition asset. A document in which no layer
// matches comes back byte for byte; one that is not a JSON object gives nothing.
std::optional<QByteArray> hideLayers(const QByteArray &document, const QStringList &names);

// Lottie files as LottieAnimation loads them. LottieAnimation can only show a file as it is,
// so a variant without some layers is handed to it as a data: URL of the edited document.
class AnimationAssets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The URL to load for the Lottie file at `source` (a qrc: or file: URL) with the layers
    // named `hiddenLayers` hidden; `source` itself when there is nothing to hide. A file
    // that cannot be read or is not a Lottie document is logged and `source` is answered,
    // for LottieAnimation to report as it would any broken file.
    Q_INVOKABLE QUrl withLayersHidden(const QUrl &source, const QStringList &hiddenLayers) const;
};

} // namespace wendrift
