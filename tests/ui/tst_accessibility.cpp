// Every screen of the real app as a keyboard and screen-reader user meets it, through Qt's
// own accessibility tree: each control shown has a name, everything that takes a click is
// such a control, and Tab goes round every control of the screen without leaving it.
#include "app.h"
#include "support/chosen_files.h"
#include "view_driver.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QNetworkInterface>
#include <QQuickView>
#include <QUdpSocket>

#include <functional>
#include <memory>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// This machine's first IPv4 address besides loopback, shown to the app as its LAN, so that
// discovery takes beacons from a socket of the test bound to it.
std::optional<QString> ownLanAddress() {
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() &&
            !address.isLinkLocal())
            return address.toString();
    }
    return std::nullopt;
}

class OwnLan : public NetworkInfo {
public:
    explicit OwnLan(QString address) : m_address(std::move(address)) {}
    std::optional<QString> wifiIpv4() override { return m_address; }
    QList<InterfaceAddresses> interfaces() override {
        return {{QStringLiteral("wlan0"), {m_address}}};
    }

private:
    QString m_address;
};

// The real app in a window over a preference file of its own, and the ways to its screens.
// Each way answers whether it got there; a warning names the step that did not.
class Session {
public:
    explicit Session(std::optional<QString> lan) : m_lan(std::move(lan)) {
        platform.filePicker = picker;
        platform.preferences->setBoolean(PreferenceKeys::onboardingSeen, true);
        platform.preferences->setText(PreferenceKeys::savePath,
                                      dir.filePath(QStringLiteral("received")));
        if (m_lan)
            platform.networkInfo = std::make_shared<OwnLan>(*m_lan);
        // Beacons from the test come while they are needed; they must not expire before.
        config.timings.peerExpiry = 120s;
    }
    ~Session() {
        if (app)
            QCoro::waitFor(app->shutdown());
    }

    bool firstLaunch() {
        platform.preferences->setBoolean(PreferenceKeys::onboardingSeen, false);
        return startIn(QStringLiteral("onboardingScreen"));
    }

    bool home() { return startIn(QStringLiteral("homeScreen")); }

    // Clicks the button and waits until the item shows.
    bool open(const QString &button, const QString &shown) {
        return click(*view, button) && settled(shown);
    }

    // The Send tab once a peer's tile shows in it.
    bool sendTab() {
        if (!m_lan)
            return failed(QStringLiteral("no LAN address to hear a peer on"));
        if (!click(*view, QStringLiteral("tabLabel1")))
            return false;
        QUdpSocket peer;
        if (!peer.bind(QHostAddress(*m_lan)))
            return failed(QStringLiteral("cannot bind the peer's socket"));
        DeviceInfo laptop{.id = QStringLiteral("fedcba9876543210"),
                          .name = QStringLiteral("Laptop"),
                          .ip = otherAddressBeside(*m_lan),
                          .port = 45679,
                          .isReceiving = true,
                          .platform = QStringLiteral("linux")};
        const bool listed = QTest::qWaitFor(
            [&] {
                peer.writeDatagram(QByteArrayLiteral("WENDRIFT:") + laptop.toBeacon(),
                                   QHostAddress(*m_lan), config.ports.discovery);
                return shownItem(*view, QStringLiteral("deviceTile")) != nullptr;
            },
            patience);
        return listed ? settled(QStringLiteral("deviceTile"))
                      : failed(QStringLiteral("no device tile"));
    }

    // A peer asks to send two files: the accept dialog.
    bool incomingRequest() {
        sender = std::make_unique<ScriptedSender>(config.ports.transfer);
        if (!sender->request(QStringLiteral("Laptop"), files))
            return failed(QStringLiteral("the request could not be made"));
        return settled(QStringLiteral("acceptButton"));
    }

    // The request accepted and the first file half received: the receive screen.
    bool receiving() {
        if (!incomingRequest() || !click(*view, QStringLiteral("acceptButton")))
            return false;
        if (!QTest::qWaitFor([this] { return sender->decision() == 1; }, patience))
            return failed(QStringLiteral("the request was not accepted"));
        if (!sender->streamZeros(files.first().size / 2))
            return failed(QStringLiteral("the sender lost its connection"));
        return settled(QStringLiteral("receiveScreen"));
    }

    bool received() {
        if (!receiving() || !sender->streamZeros(totalSize() - files.first().size / 2))
            return failed(QStringLiteral("the files could not be sent whole"));
        return QTest::qWaitFor(
                   [this] {
                       return shownText(*view, QStringLiteral("receiveTitle")) ==
                              QStringLiteral("Transfer Complete");
                   },
                   patience) ||
               failed(QStringLiteral("the receive did not complete"));
    }

    // The send screen to the peer, with two files picked.
    bool sendScreen() {
        if (!sendTab() || !click(*view, QStringLiteral("deviceTile")) ||
            !settled(QStringLiteral("sendScreen")))
            return false;
        picker->next = {FileSource::fromPath(writeFile(dir.filePath(QStringLiteral("photo.jpg")),
                                                       QByteArrayLiteral("photo"))),
                        FileSource::fromPath(writeFile(dir.filePath(QStringLiteral("notes.txt")),
                                                       QByteArrayLiteral("notes")))};
        return click(*view, QStringLiteral("fileZone")) && settled(QStringLiteral("fileRows"));
    }

    bool settings() {
        return open(QStringLiteral("settingsButton"), QStringLiteral("settingsScreen"));
    }

    // The settings scrolled to their end, where the About section is.
    bool about() {
        if (!settings())
            return false;
        QQuickItem *scroller = shownItem(*view, QStringLiteral("settingsScroller"));
        scroller->setProperty("contentY",
                              scroller->property("contentHeight").toReal() - scroller->height());
        return settled(QStringLiteral("websiteLink"));
    }

    bool history() {
        return settings() && open(QStringLiteral("historyButton"), QStringLiteral("historyList"));
    }

    // Records of earlier transfers, for the history; before the start.
    void storeHistory() { storeEndedTransfers(*platform.preferences); }

    QTemporaryDir dir;
    std::shared_ptr<ChosenFiles> picker = std::make_shared<ChosenFiles>();
    PlatformServices platform = platformIn(dir);
    Config config = testConfig();
    const QList<FileEntry> files{{QStringLiteral("holiday.mov"), 4 * 1024 * 1024},
                                 {QStringLiteral("notes.txt"), 14}};
    std::unique_ptr<App> app;
    // Gone before the app, whose services its screens borrow.
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<ScriptedSender> sender;

private:
    bool startIn(const QString &screen) {
        app = std::make_unique<App>(platform, config);
        view = std::make_unique<QQuickView>(&app->engine(), nullptr);
        view->resize(420, 820);
        app->start(*view);
        view->show();
        view->requestActivate();
        if (!QTest::qWaitForWindowActive(view.get()))
            return failed(QStringLiteral("the window did not become active"));
        return QTest::qWaitFor(
                   [this] {
                       return !findItem(view->contentItem(), QStringLiteral("splashScreen"));
                   },
                   patience) &&
               settled(screen);
    }

    bool settled(const QString &objectName) {
        return settledItem(*view, objectName) || failed(QStringLiteral("not shown: ") + objectName);
    }

    static bool failed(const QString &why) {
        qWarning().noquote() << why;
        return false;
    }

    qint64 totalSize() const {
        qint64 total = 0;
        for (const FileEntry &file : files)
            total += file.size;
        return total;
    }

    static QString otherAddressBeside(const QString &address) {
        QStringList parts = address.split(QLatin1Char('.'));
        parts.last() = parts.last() == u"200" ? QStringLiteral("201") : QStringLiteral("200");
        return parts.join(QLatin1Char('.'));
    }

    std::optional<QString> m_lan;
};

using Route = std::function<bool(Session &)>;

QQuickItem *itemOf(const QAccessibleInterface &node) {
    return qobject_cast<QQuickItem *>(node.object());
}

// What a person operates: a control's role, or an item in the Tab order. (The accessible
// "focusable" state does not tell: static texts have it, for a screen reader to visit them.)
bool isOperable(const QAccessibleInterface &control) {
    static const QList<QAccessible::Role> roles{
        QAccessible::Button,       QAccessible::PushButton, QAccessible::CheckBox,
        QAccessible::RadioButton,  QAccessible::PageTab,    QAccessible::Link,
        QAccessible::EditableText, QAccessible::ComboBox,   QAccessible::Slider,
        QAccessible::SpinBox,      QAccessible::ButtonMenu, QAccessible::ButtonDropDown,
        QAccessible::MenuItem};
    const QQuickItem *item = itemOf(control);
    return roles.contains(control.role()) || (item && item->activeFocusOnTab());
}

// What a screen reader announces by name besides the controls: entries, tab lists and
// dialogs.
bool needsName(const QAccessibleInterface &node) {
    return isOperable(node) || node.role() == QAccessible::ListItem ||
           node.role() == QAccessible::PageTabList || node.role() == QAccessible::Dialog;
}

// Shown to a sighted user: visible, not fully transparent, and inside the window and every
// clipping item around it.
bool isOnScreen(const QQuickItem &item) {
    if (!item.isVisible())
        return false;
    // Sizes, not bounding rectangles: a text field's is only its text's.
    QRectF area = item.mapRectToScene(QRectF(QPointF(0, 0), item.size()));
    area &= QRectF(QPointF(0, 0), item.window()->size());
    for (const QQuickItem *at = &item; at; at = at->parentItem()) {
        if (qFuzzyIsNull(at->opacity()))
            return false;
        if (at != &item && at->clip())
            area &= at->mapRectToScene(QRectF(QPointF(0, 0), at->size()));
    }
    return !area.isEmpty();
}

// Where an item sits in the screen: its named ancestors and our own components.
QString pathOf(const QQuickItem &item, const QQuickItem &screen) {
    QStringList steps;
    for (const QQuickItem *at = &item; at && at->parentItem(); at = at->parentItem()) {
        QString type = QString::fromLatin1(at->metaObject()->className());
        const bool ours = type.contains(u"_QML");
        type = type.section(QStringLiteral("_QML"), 0, 0).remove(QStringLiteral("QQuick"));
        if (!at->objectName().isEmpty())
            steps.prepend(at->objectName());
        else if (ours || at == &item || at == &screen)
            steps.prepend(type);
        if (at == &screen)
            break;
    }
    return steps.join(QLatin1Char('/'));
}

// The first text shown in or below the item: what a sighted user reads on the control.
QString shownTextIn(const QQuickItem &item) {
    const QString own = item.property("text").toString();
    if (!own.isEmpty())
        return own;
    const QList<QQuickItem *> children = item.childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        if (const QString text = shownTextIn(*child); !text.isEmpty())
            return text;
    }
    return {};
}

QString roleName(const QAccessibleInterface &node) {
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(node.role()));
}

QString describe(const QQuickItem &item, const QQuickItem &screen, const QString &role = {}) {
    return QStringLiteral("  %1%2 showing \"%3\"")
        .arg(role.isEmpty() ? QString() : role + QStringLiteral(" at "), pathOf(item, screen),
             shownTextIn(item));
}

// The screen's part of the accessibility tree that is on screen.
struct Tree {
    QList<QQuickItem *> operable;
    QStringList unnamed;
};

void collect(QAccessibleInterface &node, const QQuickItem &scope, Tree &tree) {
    QQuickItem *item = itemOf(node);
    if (item && (item == &scope || scope.isAncestorOf(item)) && !node.state().invisible &&
        isOnScreen(*item)) {
        if (needsName(node) && node.text(QAccessible::Name).trimmed().isEmpty())
            tree.unnamed << describe(*item, scope, roleName(node));
        if (isOperable(node) && !node.state().disabled)
            tree.operable << item;
    }
    for (int i = 0; i < node.childCount(); ++i) {
        if (QAccessibleInterface *child = node.child(i))
            collect(*child, scope, tree);
    }
}

// Whether the item shows the pointing hand, itself or through one of its pointer handlers:
// a mouse user takes it for something to click.
bool looksClickable(const QQuickItem &item) {
    if (item.cursor().shape() == Qt::PointingHandCursor)
        return true;
    const QObjectList children = item.children();
    return std::any_of(children.cbegin(), children.cend(), [](const QObject *child) {
        return child->inherits("QQuickPointerHandler") && child->property("enabled").toBool() &&
               child->property("cursorShape").toInt() == Qt::PointingHandCursor;
    });
}

// Items that look clickable but are no operable control for the screen reader: neither they
// nor the nearest item above them that it sees.
void collectPointerOnly(const QQuickItem &item, const QQuickItem &screen, QStringList &found) {
    if (!isOnScreen(item))
        return;
    if (looksClickable(item)) {
        const QQuickItem *exposed = &item;
        QAccessibleInterface *node = nullptr;
        while (exposed &&
               !(node = QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(exposed))))
            exposed = exposed->parentItem();
        if (!node || !isOperable(*node))
            found << describe(item, screen) +
                         (node ? QStringLiteral(", seen only as the %1 at %2")
                                     .arg(roleName(*node), pathOf(*exposed, screen))
                               : QStringLiteral(", not seen at all"));
    }
    const QList<QQuickItem *> children = item.childItems();
    for (const QQuickItem *child : children)
        collectPointerOnly(*child, screen, found);
}

// The dialogs around the item as a screen reader meets them, innermost first.
QList<QAccessibleInterface *> dialogsAround(QQuickItem &item) {
    QList<QAccessibleInterface *> dialogs;
    for (QAccessibleInterface *node = QAccessible::queryAccessibleInterface(&item); node;
         node = node->parent()) {
        if (node->role() == QAccessible::Dialog)
            dialogs << node;
    }
    return dialogs;
}

// The item's node and every node under it, as the screen reader sees the tree.
void collectNodes(QAccessibleInterface &node, QList<QAccessibleInterface *> &nodes) {
    nodes << &node;
    for (int i = 0; i < node.childCount(); ++i) {
        if (QAccessibleInterface *child = node.child(i))
            collectNodes(*child, nodes);
    }
}

struct TabCycle {
    QList<QQuickItem *> visited;
    // Those still not on screen a moment after they took the focus.
    QList<QQuickItem *> hidden;
};

// The items the keyboard focus visits while Tab is pressed, until it comes back to one it
// visited. A focused item may fade in or be scrolled into view first.
TabCycle tabCycle(QQuickView &view, qsizetype bound) {
    TabCycle cycle;
    for (qsizetype press = 0; press < bound; ++press) {
        QTest::keyClick(&view, Qt::Key_Tab);
        QQuickItem *focused = view.activeFocusItem();
        if (!focused || cycle.visited.contains(focused))
            break;
        cycle.visited << focused;
        if (!QTest::qWaitFor([focused] { return isOnScreen(*focused); }, 1000))
            cycle.hidden << focused;
    }
    return cycle;
}

// The item of that name, or the dialog it is shown in.
QQuickItem *scopeOf(QQuickView &view, const QString &objectName) {
    QQuickItem *item = shownItem(view, objectName);
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (at->inherits("QQuickPopupItem"))
            return at;
    }
    return item;
}

} // namespace

Q_DECLARE_METATYPE(Route)

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    // Before any window: controls give themselves their roles only while it is on.
    void initTestCase() { QAccessible::setActive(true); }

    void everyScreen_data() {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("screen");
        // Whether the app is on a LAN, where the test can play a peer.
        QTest::addColumn<bool>("lan");

        QTest::addRow("onboarding") << Route(&Session::firstLaunch) << "onboardingScreen" << false;
        QTest::addRow("home, Receive tab") << Route(&Session::home) << "homeScreen" << false;
        QTest::addRow("home, Send tab with a device")
            << Route([](Session &s) { return s.home() && s.sendTab(); }) << "homeScreen" << true;
        QTest::addRow("accept dialog")
            << Route([](Session &s) { return s.home() && s.incomingRequest(); }) << "acceptTitle"
            << false;
        QTest::addRow("receive screen, receiving")
            << Route([](Session &s) { return s.home() && s.receiving(); }) << "receiveScreen"
            << false;
        QTest::addRow("receive screen, cancel question") << Route([](Session &s) {
            return s.home() && s.receiving() && s.open("cancelTransferButton", "confirmButton");
        }) << "confirmButton" << false;
        QTest::addRow("receive screen, complete")
            << Route([](Session &s) { return s.home() && s.received(); }) << "receiveScreen"
            << false;
        QTest::addRow("address dialog") << Route([](Session &s) {
            return s.home() && s.open("tabLabel1", "sendToAddress") &&
                   s.open("sendToAddress", "addressField");
        }) << "addressField" << false;
        QTest::addRow("troubleshooting dialog") << Route([](Session &s) {
            return s.home() && s.open("tabLabel1", "helpButton") &&
                   s.open("helpButton", "troubleshootingTitle");
        }) << "troubleshootingTitle" << true;
        QTest::addRow("send screen with files")
            << Route([](Session &s) { return s.home() && s.sendScreen(); }) << "sendScreen" << true;
        QTest::addRow("settings") << Route([](Session &s) { return s.home() && s.settings(); })
                                  << "settingsScreen" << false;
        QTest::addRow("settings at About")
            << Route([](Session &s) { return s.home() && s.about(); }) << "settingsScreen" << false;
        QTest::addRow("history with records") << Route([](Session &s) {
            s.storeHistory();
            return s.home() && s.history();
        }) << "historyScreen" << false;
        QTest::addRow("history, clear question") << Route([](Session &s) {
            s.storeHistory();
            return s.home() && s.history() && s.open("clearAllButton", "confirmButton");
        }) << "confirmButton" << false;
    }

    void everyScreen() {
        QFETCH(Route, route);
        QFETCH(QString, screen);
        QFETCH(bool, lan);
        const std::optional<QString> address = lan ? ownLanAddress() : std::nullopt;
        if (lan && !address)
            QSKIP("no IPv4 address besides loopback for the app's LAN");
        Session session(address);
        QVERIFY(route(session));
        QQuickView &view = *session.view;
        QQuickItem *scope = scopeOf(view, screen);
        QVERIFY(scope);

        Tree tree;
        collect(*QAccessible::queryAccessibleInterface(&view), *scope, tree);
        QStringList pointerOnly;
        collectPointerOnly(*scope, *scope, pointerOnly);
        QVERIFY2(!tree.operable.isEmpty(), "no control on screen");
        const TabCycle cycle = tabCycle(view, 2 * tree.operable.size() + 10);
        QStringList unreached;
        for (const QQuickItem *control : std::as_const(tree.operable)) {
            const bool reached =
                std::any_of(cycle.visited.cbegin(), cycle.visited.cend(), [&](auto *item) {
                    return item == control || control->isAncestorOf(item);
                });
            if (!reached)
                unreached << describe(*control, *scope);
        }
        QStringList hidden;
        for (const QQuickItem *item : cycle.hidden)
            hidden << describe(*item, *scope);
        QStringList inNestedDialogs;
        for (QQuickItem *item : cycle.visited) {
            if (dialogsAround(*item).size() > 1)
                inNestedDialogs << describe(*item, *scope);
        }

        QStringList faults;
        const auto report = [&faults](const QString &title, const QStringList &items) {
            if (!items.isEmpty())
                faults << title + QLatin1Char('\n') + items.join(QLatin1Char('\n'));
        };
        report(QStringLiteral("Without an accessible name (give them Accessible.name):"),
               tree.unnamed);
        report(QStringLiteral("Clickable but not exposed as a control (give them Accessible.role, "
                              "Accessible.name and keyboard focus, or make them a Controls "
                              "button):"),
               pointerOnly);
        report(QStringLiteral("Never reached by Tab (activeFocusOnTab or focusPolicy "
                              "Qt.StrongFocus, and nothing that keeps the focus):"),
               unreached);
        report(QStringLiteral("Tab moved the focus to items not on screen (keep hidden items out "
                              "of the Tab order, or scroll a focused item into view):"),
               hidden);
        report(QStringLiteral("Inside a dialog inside a dialog, which a screen reader speaks "
                              "twice (give only the popup the dialog role, by a Dialog's "
                              "title):"),
               inNestedDialogs);
        // In full here: a failure's message would be cut short.
        for (const QString &fault : std::as_const(faults))
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), "the faults are listed above");
    }

    // What a screen reader is told a control is, as Qt exposes it: Qt's own Controls buttons
    // replace any role given to them in QML, so each of these must keep the one it has.
    void exposedAs_data() {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QAccessible::Role>("role");
        // Of the checked or selected state, the one that role states.
        QTest::addColumn<bool>("on");

        const Route home = &Session::home;
        const Route settings = [](Session &s) { return s.home() && s.settings(); };
        const Route about = [](Session &s) { return s.home() && s.about(); };
        QTest::addRow("shown tab") << home << "tab0" << QAccessible::PageTab << true;
        QTest::addRow("other tab") << home << "tab1" << QAccessible::PageTab << false;
        QTest::addRow("theme in force")
            << settings << "darkTile" << QAccessible::RadioButton << true;
        QTest::addRow("other theme")
            << settings << "lightTile" << QAccessible::RadioButton << false;
        QTest::addRow("Visit") << about << "visitButton" << QAccessible::Link << false;
        QTest::addRow("Website") << about << "websiteLink" << QAccessible::Link << false;
        QTest::addRow("Privacy Policy") << about << "privacyLink" << QAccessible::Link << false;
    }

    void exposedAs() {
        QFETCH(Route, route);
        QFETCH(QString, control);
        QFETCH(QAccessible::Role, role);
        QFETCH(bool, on);
        Session session(std::nullopt);
        QVERIFY(route(session));
        QQuickItem *item = shownItem(*session.view, control);
        QVERIFY(item);
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
        QVERIFY(node);

        QCOMPARE(node->role(), role);
        QVERIFY(!node->text(QAccessible::Name).isEmpty());
        const QAccessible::State state = node->state();
        QVERIFY(state.focusable);
        if (role == QAccessible::PageTab)
            QCOMPARE(bool(state.selected), on);
        if (role == QAccessible::RadioButton)
            QCOMPARE(bool(state.checked), on);
    }

    // A paged view is no Tab stop and no tab list of its own: Tab goes to its page's
    // controls, each a Tab stop in its own right, not to a page the view hands its focus to;
    // and the only tab list is the one of real tabs.
    void pagedViews_data() {
        QTest::addColumn<Route>("route");
        QTest::addColumn<int>("tabLists");
        QTest::addRow("onboarding") << Route(&Session::firstLaunch) << 0;
        QTest::addRow("home") << Route(&Session::home) << 1;
    }

    void pagedViews() {
        QFETCH(Route, route);
        QFETCH(int, tabLists);
        Session session(std::nullopt);
        QVERIFY(route(session));

        QList<QAccessibleInterface *> nodes;
        collectNodes(*QAccessible::queryAccessibleInterface(session.view.get()), nodes);
        const auto lists = std::count_if(nodes.cbegin(), nodes.cend(), [](auto *node) {
            return node->role() == QAccessible::PageTabList;
        });
        QCOMPARE(lists, tabLists);
        const TabCycle cycle = tabCycle(*session.view, 40);
        QVERIFY(!cycle.visited.isEmpty());
        for (QQuickItem *item : cycle.visited)
            QVERIFY2(item->activeFocusOnTab(),
                     qPrintable(pathOf(*item, *session.view->contentItem())));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
