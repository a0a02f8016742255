// Runs the Qt Quick tests of the screens. Every QML engine the runner makes gets services
// of its own (an App over a temporary preference file, no network, free ports, a file dialog
// that answers what the test sets), and the tests reach them through the WendriftTest
// singleton Fixtures.
#include "app.h"
#include "controllers/app_services.h"
#include "devices/device_policies.h"
#include "models/incoming_request_model.h"
#include "qml_setup.h"
#include "qmltypes.h"
#include "support/loopback.h"
#include "transfer/free_space.h"
#include "ui_fixture.h"

#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QUuid>
#include <QtQuickTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace wendrift;

// The file dialog as the test sets it: every opening answers the files set last.
class ScriptedFilePicker : public FilePicker {
public:
    QCoro::Task<QList<FileSource>> pickFiles() override {
        ++openings;
        QList<FileSource> files = answer;
        co_return files;
    }
    void clearTemporaryFiles() override {}

    QList<FileSource> answer;
    int openings = 0;
};

// What a test needs from its session beyond the screens: requests as a peer would make
// them, received files in the coordinator's records, the files the screens opened, and
// files to send with the peer to send them to.
class Fixtures : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList openedPaths READ openedPaths)
    Q_PROPERTY(int pickerOpenings READ pickerOpenings)

public:
    Fixtures(QJSEngine &engine, AppServices &services,
             std::shared_ptr<test::RecordingOpener> opener,
             std::shared_ptr<ScriptedFilePicker> picker, QString filesFolder)
        : m_engine(engine), m_services(services), m_opener(std::move(opener)),
          m_picker(std::move(picker)), m_filesFolder(std::move(filesFolder)) {}

    QStringList openedPaths() const { return m_opener->opened; }
    int pickerOpenings() const { return m_picker->openings; }

    // A peer as discovery would list it.
    Q_INVOKABLE wendrift::DeviceRecord peer(const QString &name, const QString &ip,
                                            const QString &platform) const {
        return DeviceRecord(DeviceInfo{.id = QStringLiteral("peer-") + ip,
                                       .name = name,
                                       .ip = ip,
                                       .port = 45679,
                                       .isReceiving = true,
                                       .platform = platform});
    }

    // Peers of these names that nobody answers for: each on a loopback port of its own where
    // nothing listens, so a send to one ends at once as not available.
    Q_INVOKABLE wendrift::DeviceGroup unansweredPeers(const QStringList &names) const {
        QList<DeviceInfo> devices;
        for (const QString &name : names)
            devices.append(DeviceInfo{.id = QStringLiteral("peer-") + name,
                                      .name = name,
                                      .ip = QStringLiteral("127.0.0.1"),
                                      .port = test::freeTcpPort(),
                                      .isReceiving = true,
                                      .platform = QStringLiteral("linux")});
        return DeviceGroup(devices);
    }

    // Real files of these names, each holding its name, handed over as the home screen does.
    Q_INVOKABLE wendrift::FileSelection files(const QStringList &names) const {
        return FileSelection(sources(names));
    }

    // What the file dialog answers from now on: real files of these names.
    Q_INVOKABLE void setPickedFiles(const QStringList &names) { m_picker->answer = sources(names); }

    // A request from the sender for these files, each given as {name, size}, shown with the
    // save folder's disk holding freeBytes (unknown when negative), from the device of that
    // id when one is given. The model stays with the fixtures, so it lives as long as the
    // engine.
    Q_INVOKABLE wendrift::IncomingRequestModel *request(const QString &senderName,
                                                        const QVariantList &files,
                                                        qint64 freeBytes = -1,
                                                        const QString &deviceId = {}) {
        QList<FileEntry> entries;
        for (const QVariant &file : files) {
            const QVariantMap fields = file.toMap();
            entries.append({fields.value(QStringLiteral("name")).toString(),
                            fields.value(QStringLiteral("size")).toLongLong()});
        }
        const auto request = std::make_shared<IncomingRequest>(
            senderName, entries, QStringLiteral("127.0.0.1"), deviceId);
        auto *model =
            new IncomingRequestModel(request, freeSpaceWarning(request->totalSize(), freeBytes),
                                     &m_services.core().devicePolicies(), this);
        QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
        return model;
    }

    // The answer given to a request that request() made: "accepted", "declined", or empty
    // while there is none.
    Q_INVOKABLE QString answerOf(wendrift::IncomingRequestModel *model) const {
        const std::optional<bool> decision = model->request()->decision();
        if (!decision)
            return {};
        return *decision ? QStringLiteral("accepted") : QStringLiteral("declined");
    }

    // The policy stored for the device: "ask", "accept" or "block".
    Q_INVOKABLE QString policyOf(const QString &deviceId) const {
        return policyWord(m_services.core().devicePolicies().policyOf(deviceId));
    }

    // Stores these transfers as the history and starts the coordinator, which loads it;
    // answers their identifiers in the given order. Each record is {fileName, fileSize,
    // status, bytesTransferred, savePath, errorMessage, direction, peerName}, the last four
    // optional: a record is a file received from Eve unless it says otherwise. The
    // coordinator starts once per engine, so a test file loads all its records at once.
    Q_INVOKABLE QStringList loadHistory(const QVariantList &records) {
        FileTransferService &transfers = m_services.transfers();
        if (transfers.isInitialized())
            return fail(QStringLiteral("the coordinator has started already"));
        QStringList ids;
        QStringList texts;
        for (const QVariant &record : records) {
            const QVariantMap fields = record.toMap();
            const auto status =
                transferStatusFromString(fields.value(QStringLiteral("status")).toString());
            if (!status)
                return fail(QStringLiteral("a record without a known status"));
            const auto direction = transferDirectionFromString(
                fields.value(QStringLiteral("direction"), QStringLiteral("receiving")).toString());
            if (!direction)
                return fail(QStringLiteral("a record without a known direction"));
            const TransferItem item({
                .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                .fileName = fields.value(QStringLiteral("fileName")).toString(),
                .fileSize = fields.value(QStringLiteral("fileSize")).toLongLong(),
                .direction = *direction,
                .peerName =
                    fields.value(QStringLiteral("peerName"), QStringLiteral("Eve")).toString(),
                .peerIp = QStringLiteral("127.0.0.1"),
                .status = *status,
                .savePath = optionalText(fields, QStringLiteral("savePath")),
                .bytesTransferred = fields.value(QStringLiteral("bytesTransferred")).toLongLong(),
                .errorMessage = optionalText(fields, QStringLiteral("errorMessage")),
            });
            ids.append(item.id);
            texts.append(
                QString::fromUtf8(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact)));
        }
        m_services.platform().preferences->setTextList(PreferenceKeys::transferHistory, texts);
        const QCoro::Task<> started =
            transfers.initialize(m_services.core().selfDevice(QStringLiteral("0123456789abcdef")));
        if (!started.isReady() || transfers.transfers().size() != ids.size())
            return fail(QStringLiteral("the coordinator did not load the history at once"));
        return ids;
    }

private:
    QList<FileSource> sources(const QStringList &names) const {
        QList<FileSource> files;
        for (const QString &name : names) {
            const QString path = QDir(m_filesFolder).filePath(name);
            const QByteArray content = name.toUtf8();
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
                m_engine.throwError(QStringLiteral("files: cannot write ") + path);
                return {};
            }
            file.close();
            files.append(FileSource::fromPath(path));
        }
        return files;
    }

    static std::optional<QString> optionalText(const QVariantMap &fields, const QString &key) {
        return fields.contains(key) ? std::optional(fields.value(key).toString()) : std::nullopt;
    }

    QStringList fail(const QString &message) {
        m_engine.throwError(QStringLiteral("loadHistory: ") + message);
        return {};
    }

    QJSEngine &m_engine;
    AppServices &m_services;
    std::shared_ptr<test::RecordingOpener> m_opener;
    std::shared_ptr<ScriptedFilePicker> m_picker;
    QString m_filesFolder;
};

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        qmlRegisterSingletonType<Fixtures>(
            "WendriftTest", 1, 0, "Fixtures", [this](QQmlEngine *engine, QJSEngine *) {
                // The newest session of that address: the runner may make each file's engine
                // where the previous one was.
                const auto session = std::find_if(
                    m_sessions.rbegin(), m_sessions.rend(),
                    [engine](const auto &session) { return session->engine == engine; });
                return new Fixtures(*engine, (*session)->app.services(), (*session)->opener,
                                    (*session)->picker, (*session)->dir.path());
            });
    }

    void qmlEngineAvailable(QQmlEngine *engine) {
        auto session = std::make_unique<Session>();
        session->engine = engine;
        App &app = session->app;
        m_sessions.push_back(std::move(session));
        setUpQmlEngine(*engine);
        app.services().attachTo(*engine);
    }

private:
    struct Session {
        QQmlEngine *engine = nullptr;
        QTemporaryDir dir;
        std::shared_ptr<test::RecordingOpener> opener = std::make_shared<test::RecordingOpener>();
        std::shared_ptr<ScriptedFilePicker> picker = std::make_shared<ScriptedFilePicker>();
        App app{PlatformServices{
                    .preferences = std::make_shared<JsonPreferenceStore>(
                        dir.filePath(QStringLiteral("preferences.json"))),
                    .networkInfo = std::make_shared<test::NoNetwork>(),
                    .standardFolders = std::make_shared<SystemStandardFolders>(),
                    .filePicker = picker,
                    .opener = opener,
                },
                test::testConfig()};
    };
    std::vector<std::unique_ptr<Session>> m_sessions;
};

QUICK_TEST_MAIN_WITH_SETUP(wendrift_qml, Setup)
#include "tst_qml.moc"
