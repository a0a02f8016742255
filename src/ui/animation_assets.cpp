/*
 * Makes chosen layers of a Lottie document invisible and hands the edited copy to QML as a data:
 * URL. withLayersHidden reads the file and passes its bytes to hideLayers, which runs hideLayersOf
 * on the root object and then on each entry of its assets. Qt's JSON accessors return copies, so a
 * changed transform, layer or asset must be written back at each level or the edit is lost.
 */
#include "animation_assets.h"

#include "support/logging.h"
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlFile>

namespace wendrift {

namespace {

// Hides the matching layers in the "layers" array of `holder` (the document or an asset);
// answers how many it hid.
int hideLayersOf(QJsonObject &holder, const QStringList &names) {
    QJsonArray layers = holder.value(QLatin1String("layers")).toArray();
    int hidden = 0;
    for (qsizetype i = 0; i < layers.size(); ++i) {
        QJsonObject layer = layers.at(i).toObject();
        if (!names.contains(layer.value(QLatin1String("nm")).toString()))
            continue;
        // A static opacity of 0 replaces whatever was there, keyframes and expressions too.
        QJsonObject transform = layer.value(QLatin1String("ks")).toObject();
        transform.insert(QLatin1String("o"),
                         QJsonObject{{QLatin1String("a"), 0}, {QLatin1String("k"), 0}});
        layer.insert(QLatin1String("ks"), transform);
        layers.replace(i, layer);
        ++hidden;
    }
    // An asset without layers, such as an image, gets no empty "layers" array added.
    if (hidden)
        holder.insert(QLatin1String("layers"), layers);
    return hidden;
}

} // namespace

std::optional<QByteArray> hideLayers(const QByteArray &document, const QStringList &names) {
    const QJsonDocument json = QJsonDocument::fromJson(document);
    if (!json.isObject())
        return std::nullopt;
    QJsonObject root = json.object();
    const int hiddenAtTop = hideLayersOf(root, names);
    QJsonArray assets = root.value(QLatin1String("assets")).toArray();
    int hiddenInAssets = 0;
    for (qsizetype i = 0; i < assets.size(); ++i) {
        QJsonObject asset = assets.at(i).toObject();
        // Precompositions lie side by side in this array however deeply they are nested in use, so
        // one pass without recursion reaches them.
        if (const int hidden = hideLayersOf(asset, names)) {
            assets.replace(i, asset);
            hiddenInAssets += hidden;
        }
    }
    if (hiddenInAssets)
        root.insert(QLatin1String("assets"), assets);
    if (!hiddenAtTop && !hiddenInAssets)
        return document;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QUrl AnimationAssets::withLayersHidden(const QUrl &source, const QStringList &hiddenLayers) const {
    if (hiddenLayers.isEmpty())
        return source;
    // Turns a qrc: URL into the ":/" path QFile understands; a URL of another scheme gives an
    // empty path, so the open below fails.
    QFile file(QQmlFile::urlToLocalFileOrQrc(source));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcApp).noquote()
            << "[Animation] Could not read" << source.toString() << "(" + file.errorString() + ")";
        return source;
    }
    const std::optional<QByteArray> edited = hideLayers(file.readAll(), hiddenLayers);
    if (!edited) {
        qCWarning(lcApp).noquote() << "[Animation]" << source.toString()
                                   << "is not a Lottie document; its layers are shown as they are";
        return source;
    }
    // Base64 keeps characters such as # and % in the JSON from being read as URL syntax.
    return QUrl(QStringLiteral("data:application/json;base64,") +
                QString::fromLatin1(edited->toBase64()));
}

} // namespace wendrift
