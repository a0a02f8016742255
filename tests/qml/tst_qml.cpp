// Runs the Qt Quick tests of the screens. Every QML engine the runner makes gets services
// of its own (an App over a temporary preference file, no network, free ports).
#include "app.h"
#include "app_services.h"
#include "qml_setup.h"
#include "ui_fixture.h"

#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>
#include <vector>

using namespace wendrift;

class Setup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine) {
        auto session = std::make_unique<Session>();
        App &app = session->app;
        m_sessions.push_back(std::move(session));
        setUpQmlEngine(*engine);
        app.services().attachTo(*engine);
    }

private:
    struct Session {
        QTemporaryDir dir;
        App app{PlatformServices{
                    .preferences = std::make_shared<JsonPreferenceStore>(
                        dir.filePath(QStringLiteral("preferences.json"))),
                    .networkInfo = std::make_shared<test::NoNetwork>(),
                    .standardFolders = std::make_shared<SystemStandardFolders>(),
                },
                test::testConfig()};
    };
    std::vector<std::unique_ptr<Session>> m_sessions;
};

QUICK_TEST_MAIN_WITH_SETUP(wendrift_qml, Setup)
#include "tst_qml.moc"
