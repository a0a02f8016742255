// The About section: the addresses of the product's pages, configured or shipped with the
// app; its version; its buttons and links, clicked in a real window, which open the
// configured addresses through the URL launcher, or nothing where no browser can; and its
// feature pills, which wrap onto centred lines in a narrow window.
#include "controllers/about_controller.h"
#include "qml_setup.h"
#include "view_driver.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>
#include <map>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// Keeps the addresses it is asked about instead of starting a browser; whether it can open
// them is the test's answer.
class RecordingUrlLauncher : public UrlLauncher {
public:
    bool canOpen(const QUrl &url) override {
        asked.append(url);
        return answer;
    }
    bool open(const QUrl &url) override {
        opened.append(url);
        return true;
    }

    bool answer = true;
    QList<QUrl> asked;
    QList<QUrl> opened;
};

// The section alone in a window, over the real services and the recording launcher.
struct AboutWindow {
    explicit AboutWindow(int width) {
        setUpQmlEngine(engine);
        registry.attachTo(engine);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(width, 1000);
        view.setSource(moduleFileUrl(QStringLiteral("widgets/AboutSection.qml")));
        view.show();
    }

    ServicesFixture services;
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
    AppServices registry{services.core, services.shareIntent,
                         PlatformServices{.urlLauncher = launcher}};
    QQmlEngine engine;
    QQuickView view{&engine, nullptr};
};

// The links as this build configured them.
WebsiteLinks builtLinks() {
    return websiteLinks(QStringLiteral(WENDRIFT_WEBSITE_URL),
                        QCoreApplication::applicationDirPath());
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void websiteLinks_data() {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("website");
        QTest::addColumn<QString>("privacy");

        QTest::addRow("none: the shipped pages beside bin")
            << QString() << "file:///opt/wendrift/share/wendrift/index.html"
            << "file:///opt/wendrift/share/wendrift/privacy.html";
        QTest::addRow("site without a path") << "https://wendrift.example"
                                             << "https://wendrift.example"
                                             << "https://wendrift.example/privacy.html";
        QTest::addRow("site root") << "https://wendrift.example/"
                                   << "https://wendrift.example/"
                                   << "https://wendrift.example/privacy.html";
        QTest::addRow("site in a folder") << "http://example.org/wendrift/"
                                          << "http://example.org/wendrift/"
                                          << "http://example.org/wendrift/privacy.html";
    }

    void websiteLinks() {
        QFETCH(QString, configured);
        QFETCH(QString, website);
        QFETCH(QString, privacy);

        const WebsiteLinks links =
            wendrift::websiteLinks(configured, QStringLiteral("/opt/wendrift/bin"));

        QCOMPARE(links.website, QUrl(website));
        QCOMPARE(links.privacy, QUrl(privacy));
    }

    // Without a configured site the links open real pages that came with the build.
    void shippedPagesOpenOffline() {
        if (!QStringLiteral(WENDRIFT_WEBSITE_URL).isEmpty())
            QSKIP("this build links to a configured web site");
        const WebsiteLinks links = builtLinks();
        QVERIFY(links.website.isLocalFile());
        QVERIFY(links.privacy.isLocalFile());

        const QByteArray index = readFile(links.website.toLocalFile());
        const QByteArray privacy = readFile(links.privacy.toLocalFile());

        QVERIFY2(index.contains("<title>Wendrift</title>"), qPrintable(links.website.toString()));
        QVERIFY(index.contains("href=\"privacy.html\""));
        QVERIFY2(privacy.contains("collects nothing and sends nothing to any server"),
                 qPrintable(links.privacy.toString()));
    }

    void links_data() {
        QTest::addColumn<bool>("browser");
        QTest::addColumn<bool>("keys");
        QTest::addColumn<QString>("said");
        QTest::addRow("a browser opens them") << true << false << "Opened in your browser";
        QTest::addRow("no browser: nothing opens")
            << false << false << "The page could not be opened";
        QTest::addRow("Tab and Enter open them") << true << true << "Opened in your browser";
    }

    // "Visit", "Website" and "Privacy Policy" as a user clicks them, or reaches them with Tab
    // and presses Enter; each says what became of its page.
    void links() {
        QFETCH(bool, browser);
        QFETCH(bool, keys);
        QFETCH(QString, said);
        AboutWindow window(420);
        QSignalSpy saying(window.registry.announcer(), &Announcer::said);
        // Keys go to the active window only.
        window.view.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window.view));
        window.launcher->answer = browser;
        const WebsiteLinks links = builtLinks();
        const auto use = [&](const QString &objectName) {
            return keys ? press(window.view, objectName) : click(window.view, objectName);
        };

        QVERIFY(use(QStringLiteral("visitButton")));
        QVERIFY(use(QStringLiteral("websiteLink")));
        QVERIFY(use(QStringLiteral("privacyLink")));

        const QList<QUrl> expected{links.website, links.website, links.privacy};
        QCOMPARE(window.launcher->asked, expected);
        QCOMPARE(window.launcher->opened, browser ? expected : QList<QUrl>());
        QCOMPARE(saying.count(), 3);
        for (const QVariantList &arguments : std::as_const(saying))
            QCOMPARE(arguments.first().toString(), said);
        QCOMPARE(shownText(window.view, QStringLiteral("versionLabel")).toString(),
                 QStringLiteral("Version " WENDRIFT_VERSION));
    }

    void pillsWrapCentred_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::addRow("wide window: one line") << 420 << 1;
        QTest::addRow("narrow window: two lines") << 300 << 2;
        QTest::addRow("very narrow window: one pill a line") << 200 << 3;
    }

    void pillsWrapCentred() {
        QFETCH(int, width);
        QFETCH(int, lines);
        AboutWindow window(width);
        QVERIFY(QTest::qWaitForWindowExposed(&window.view));
        QQuickItem *flow = settledItem(window.view, QStringLiteral("techPills"));
        QVERIFY(flow);
        QTRY_COMPARE(flow->property("lineCount").toInt(), lines);

        // Each line's pills, by their top edge: the room left of the first equals the room
        // right of the last, and no pill leaves the flow.
        std::map<qreal, std::pair<qreal, qreal>> extents;
        const QList<QQuickItem *> pills = flow->childItems();
        QCOMPARE(pills.size(), 3);
        for (const QQuickItem *pill : pills) {
            auto [line, added] =
                extents.try_emplace(pill->y(), pill->x(), pill->x() + pill->width());
            line->second.first = std::min(line->second.first, pill->x());
            line->second.second = std::max(line->second.second, pill->x() + pill->width());
        }
        QCOMPARE(int(extents.size()), lines);
        for (const auto &[top, extent] : extents) {
            QVERIFY2(extent.first >= 0 && extent.second <= flow->width(),
                     qPrintable(QStringLiteral("line at %1 overflows").arg(top)));
            QVERIFY2(std::abs(extent.first - (flow->width() - extent.second)) <= 1,
                     qPrintable(QStringLiteral("line at %1 spans %2 to %3 of %4")
                                    .arg(top)
                                    .arg(extent.first)
                                    .arg(extent.second)
                                    .arg(flow->width())));
        }
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
