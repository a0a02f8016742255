// Hiding Lottie layers by name before LottieAnimation loads a file, and the URL through
// which LottieAnimation's loader gets the edited file.
#include "animation_assets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQmlFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace wendrift;

namespace {

// Builds small Lottie documents in memory and checks what hideLayers and
// AnimationAssets::withLayersHidden make of them. Data rows pair an input with paths of the layers
// expected to be hidden, and hideAt applies the same edit independently, so the library's result
// is compared with a second implementation. The URL test then follows an edited document through a
// data URL and QQmlFile back to bytes. The last test runs the same route on the animation in the
// module's resources. This constant is both the edit hideAt makes and the mark by which that last
// test recognises a hidden layer.
const QJsonObject hiddenOpacity{{"a", 0}, {"k", 0}};

QJsonObject staticValue(const QJsonValue &value) {
    return {{"a", 0}, {"k", value}};
}

// A shape layer drawing one ellipse, with the transform an exporter writes.
QJsonObject shapeLayer(const QString &name, int index) {
    // The shape group that holds this ellipse gets the layer's own name, so the edit must touch
    // the layer's transform and leave the equally named group inside it alone.
    const QJsonObject ellipse{
        {"ty", "el"}, {"p", staticValue(QJsonArray{10, 10})}, {"s", staticValue(QJsonArray{8, 4})}};
    return {{"ty", 4},
            {"nm", name},
            {"ind", index},
            {"ks", QJsonObject{{"o", staticValue(100)},
                               {"p", staticValue(QJsonArray{10, 10, 0})},
                               {"s", staticValue(QJsonArray{100, 100, 100})}}},
            {"shapes",
             QJsonArray{QJsonObject{{"ty", "gr"}, {"nm", name}, {"it", QJsonArray{ellipse}}}}},
            {"ip", 0},
            {"op", 60}};
}

// Starts from a shape layer to get the same transform and frame range, then swaps the drawn shapes
// for a reference. refId has to equal the "id" of an entry in the document's assets.
QJsonObject precompLayer(const QString &name, int index, const QString &refId) {
    QJsonObject layer = shapeLayer(name, index);
    layer.remove("shapes");
    layer.insert("ty", 0);
    layer.insert("refId", refId);
    return layer;
}

// Takes the object by value and returns the changed copy, so calls can be nested inside an
// initializer. An undefined value means the key is absent from the result.
QJsonObject withKey(QJsonObject object, const QString &key, const QJsonValue &value) {
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

// Without an assets argument the document still carries an empty "assets" array.
QJsonObject document(const QJsonArray &layers, const QJsonArray &assets = {}) {
    return {{"v", "5.7.4"}, {"fr", 30}, {"ip", 0},          {"op", 60},
            {"w", 20},      {"h", 20},  {"assets", assets}, {"layers", layers}};
}

// The document with the opacity of the layer at `path` ("layers/1",
// "assets/0/layers/2") set to a static 0: what a hidden layer must look like.
QJsonObject hideAt(QJsonObject document, const QString &path) {
    const QStringList steps = path.split('/');
    // Two steps, as in "layers/1", name a layer directly in the object at hand, which is either
    // the whole document or one asset.
    if (steps.size() == 2) {
        QJsonArray layers = document.value("layers").toArray();
        QJsonObject layer = layers.at(steps[1].toInt()).toObject();
        // A layer without "ks" yields an empty object here, so it ends up with a transform that
        // holds nothing but the opacity.
        layer.insert("ks", withKey(layer.value("ks").toObject(), "o", hiddenOpacity));
        // QJsonArray and QJsonObject are values: the layer above is a copy, and the change is lost
        // unless it is written back at every level.
        layers.replace(steps[1].toInt(), layer);
        document.insert("layers", layers);
        return document;
    }
    QJsonArray assets = document.value("assets").toArray();
    const int asset = steps[1].toInt();
    // An asset has its own "layers", so it is treated as a document with the rest of the path:
    // "assets/1/layers/2" becomes "layers/2" applied to asset 1.
    assets.replace(asset, hideAt(assets.at(asset).toObject(), steps.mid(2).join('/')));
    document.insert("assets", assets);
    return document;
}

QByteArray indented(const QJsonObject &object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace

class TestAnimationAssets : public QObject {
    Q_OBJECT

private slots:
    void hidesNamedLayers_data() {
        QTest::addColumn<QJsonObject>("input");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("hiddenPaths");

        const QStringList shadows{"Ombre", "Queue Ombre"};
        // Paths count array positions from 0 while "ind" counts from 1, so "Ombre" with index 2 is
        // "layers/1".
        const QJsonArray scene{shapeLayer("Plane", 1), shapeLayer("Ombre", 2),
                               shapeLayer("Queue Ombre", 3)};
        const QJsonArray comp{shapeLayer("Body", 1), shapeLayer("Ombre", 2)};
        const QJsonObject compAsset{{"id", "comp_0"}, {"layers", comp}};

        QTest::addRow("top level")
            << document(scene) << shadows << QStringList{"layers/1", "layers/2"};
        // "Queue Ombre" contains the requested name and must still stay visible.
        QTest::addRow("only the names asked for")
            << document(scene) << QStringList{"Ombre"} << QStringList{"layers/1"};
        // The image asset at position 0 has no "layers", so the search has to pass over it and go
        // on to the composition at position 1.
        QTest::addRow("nested in a precomposition asset")
            << document({precompLayer("Scene", 1, "comp_0"), shapeLayer("Ground", 2)},
                        {QJsonObject{{"id", "image_0"}, {"p", "plane.png"}}, compAsset})
            << shadows << QStringList{"assets/1/layers/1"};
        QTest::addRow("at top level and in an asset")
            << document(scene, {compAsset}) << shadows
            << QStringList{"layers/1", "layers/2", "assets/0/layers/1"};
        // Its contents go with it; the asset it draws is shared and stays as it is.
        QTest::addRow("a precomposition layer of that name")
            << document(
                   {precompLayer("Ombre", 1, "comp_1"), shapeLayer("Plane", 2)},
                   {QJsonObject{{"id", "comp_1"}, {"layers", QJsonArray{shapeLayer("Body", 1)}}}})
            << shadows << QStringList{"layers/0"};
        // Opacity falls from 100 at frame 0 to 40 at frame 30 and never reaches 0 by itself.
        const QJsonArray fade{QJsonObject{{"t", 0}, {"s", QJsonArray{100}}},
                              QJsonObject{{"t", 30}, {"s", QJsonArray{40}}}};
        const QJsonObject fadingOpacity{{"a", 1}, {"k", fade}, {"x", "loopOut()"}};
        // The whole opacity object is replaced. Keyframes or the "x" expression left behind would
        // make the result differ from the expected document.
        QTest::addRow("animated opacity")
            << document({withKey(shapeLayer("Ombre", 1), "ks", QJsonObject{{"o", fadingOpacity}})})
            << shadows << QStringList{"layers/0"};
        // The undefined value removes "ks", so hiding has to create the transform before it can
        // set an opacity.
        QTest::addRow("no transform")
            << document({withKey(shapeLayer("Ombre", 1), "ks", QJsonValue::Undefined)}) << shadows
            << QStringList{"layers/0"};
        // A layer parented to a hidden one keeps its parent: indices do not move.
        QTest::addRow("parent of another layer")
            << document({shapeLayer("Ombre", 1), withKey(shapeLayer("Plane", 2), "parent", 1)})
            << shadows << QStringList{"layers/0"};
        // Near misses for an exact, case-sensitive match: a longer word, lower case, a suffix, a
        // leading space and a prefix.
        QTest::addRow("names that only contain the name")
            << document({shapeLayer("Ombres", 1), shapeLayer("ombre", 2), shapeLayer("Ombre 2", 3),
                         shapeLayer(" Ombre", 4), shapeLayer("Queue Ombre", 5)})
            << QStringList{"Ombre"} << QStringList{};
        // The layer is called "Plane" and only the group among its shapes is called "Ombre"; a
        // group's name must not hide anything.
        QTest::addRow("a shape group of that name")
            << document({withKey(shapeLayer("Plane", 1), "shapes",
                                 shapeLayer("Ombre", 2).value("shapes"))})
            << shadows << QStringList{};
        // Both "layers" and "assets" are absent here, which counts as a valid document with
        // nothing to hide, not as a refusal.
        QTest::addRow("no layers")
            << QJsonObject{{"v", "5.7.4"}, {"w", 20}, {"h", 20}} << shadows << QStringList{};
        QTest::addRow("nothing asked for") << document(scene) << QStringList{} << QStringList{};
    }

    // Exactly the named layers become invisible; everything else stays as it was, and a
    // document in which nothing matched comes back byte for byte.
    void hidesNamedLayers() {
        QFETCH(QJsonObject, input);
        QFETCH(QStringList, names);
        QFETCH(QStringList, hiddenPaths);
        const QByteArray bytes = indented(input);

        const std::optional<QByteArray> result = hideLayers(bytes, names);

        // An empty optional means the input was refused. Finding no match is a success and still
        // returns bytes.
        QVERIFY(result);
        if (hiddenPaths.isEmpty()) {
            // Compares raw bytes, so even a result with equal content fails if it was written out
            // again in compact form.
            QCOMPARE(*result, bytes);
            return;
        }
        QJsonObject expected = input;
        for (const QString &path : hiddenPaths)
            expected = hideAt(expected, path);
        // Parsed before comparing, because an edited document may differ in whitespace and key
        // order.
        const QJsonDocument output = QJsonDocument::fromJson(*result);
        QVERIFY(output.isObject());
        QCOMPARE(output.object(), expected);
    }

    void refusesWhatIsNoDocument_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("empty") << QByteArray();
        // Keys are written in sorted order, so the text ends with the "w" entry. Nine bytes take
        // the final newline, the brace, the line break before it and most of that entry, leaving
        // an opened string.
        QTest::addRow("cut short") << indented(document({shapeLayer("Ombre", 1)})).chopped(9);
        QTest::addRow("plain text") << QByteArray("Ombre");
        // Well-formed JSON with a matching name inside, refused because the top level is not an
        // object.
        QTest::addRow("top-level array") << QByteArray(R"([{"nm": "Ombre", "ty": 4}])");
        QTest::addRow("a number") << QByteArray("42");
        // The length is passed explicitly because the data starts with a zero byte; without it the
        // array would be empty and repeat the first row.
        QTest::addRow("binary") << QByteArray("\x00\xff\xfe{\"layers\"", 12);
    }

    void refusesWhatIsNoDocument() {
        QFETCH(QByteArray, bytes);

        QVERIFY(!hideLayers(bytes, {"Ombre"}));
    }

    void urlForLoading_data() {
        QTest::addColumn<QByteArray>("content"); // an empty one: no file there
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("warning");

        const QByteArray lottie =
            indented(document({shapeLayer("Plane", 1), shapeLayer("Ombre", 2)}));
        QTest::addRow("layers to hide") << lottie << QStringList{"Ombre"} << true << QString();
        QTest::addRow("nothing to hide") << lottie << QStringList{} << false << QString();
        // The list of names decides, not whether one matches: this row still expects a data URL,
        // and its content equals the file.
        QTest::addRow("no such layer") << lottie << QStringList{"Shadow"} << true << QString();
        QTest::addRow("no file") << QByteArray() << QStringList{"Ombre"} << false
                                 << QStringLiteral(
                                        "^\\[Animation\\] Could not read .*waiting\\.json");
        QTest::addRow("not JSON")
            << QByteArray("<svg/>") << QStringList{"Ombre"} << false
            << QStringLiteral("^\\[Animation\\] .*waiting\\.json is not a Lottie document");
    }

    // What LottieAnimation's loader reads from the answered URL: the edited document when
    // there are layers to hide, else the file itself; a broken file is logged.
    void urlForLoading() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, hidden);
        QFETCH(bool, edited);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("waiting.json");
        // With empty content nothing is written, so the URL below points to a missing file in an
        // existing directory.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QUrl source = QUrl::fromLocalFile(path);
        // Has to be registered before the call that logs. It also makes the test fail if the
        // expected warning never comes.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));

        const QUrl url = AnimationAssets().withLayersHidden(source, hidden);

        if (!edited) {
            // On failure, as with nothing to hide, the caller gets the source URL back unchanged.
            QCOMPARE(url, source);
            return;
        }
        QCOMPARE(url.scheme(), QStringLiteral("data"));
        QQmlEngine engine;
        QQmlFile loaded(&engine, url);
        // Loading may finish only after control returns to the event loop, so this waits instead
        // of checking once.
        QTRY_VERIFY(loaded.isReady());
        // Checks that the bytes survive the trip through the URL; whether the edit itself is right
        // is the matter of hidesNamedLayers.
        QCOMPARE(loaded.dataByteArray(), hideLayers(content, hidden).value());
    }

    // The Receive tab's animation, as the module ships it: only what LottieAnimation draws
    // (shape layers, no assets), a loop of 2 to 4 seconds, and both shadows hidden in the
    // variant the dark theme loads while the figure stays.
    void shippedAnimation() {
        const QUrl source(QStringLiteral("qrc:/qt/qml/Wendrift/assets/animations/waiting.json"));
        // QFile cannot open a qrc URL, so it is turned into a resource path first.
        QFile file(QQmlFile::urlToLocalFileOrQrc(source));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject animation = QJsonDocument::fromJson(file.readAll()).object();
        const double frameRate = animation.value("fr").toDouble();
        // A missing "fr" reads as 0 and fails here, before it is used as a divisor.
        QVERIFY(frameRate == 30 || frameRate == 60);
        // For example, frames 0 to 60 at 30 per second last 2 seconds, which is just long enough.
        const double seconds =
            (animation.value("op").toDouble() - animation.value("ip").toDouble()) / frameRate;
        QVERIFY2(seconds >= 2 && seconds <= 4, qPrintable(QString::number(seconds)));
        QVERIFY(animation.value("assets").toArray().isEmpty());

        QQmlEngine engine;
        QQmlFile dark(&engine,
                      AnimationAssets().withLayersHidden(source, {"Ombre", "Queue Ombre"}));
        QTRY_VERIFY(dark.isReady());
        const QJsonArray layers =
            QJsonDocument::fromJson(dark.dataByteArray()).object().value("layers").toArray();
        QStringList hidden;
        QStringList shown;
        for (const QJsonValue &layer : layers) {
            QCOMPARE(layer["ty"].toInt(), 4);
            (layer["ks"]["o"] == hiddenOpacity ? hidden : shown).append(layer["nm"].toString());
        }
        // The names come in the order of the layers in the file, not in the order they were
        // passed, so reordering these layers breaks this comparison.
        QCOMPARE(hidden, (QStringList{"Queue Ombre", "Ombre"}));
        QVERIFY2(shown.size() >= 1, qPrintable(shown.join(", ")));
    }
};

// No GUI application is needed, but the core application's event loop is what lets the waits above
// make progress.
QTEST_GUILESS_MAIN(TestAnimationAssets)
#include "tst_animation_assets.moc"
