#pragma once

#include "controllers/screen_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace wendrift {

class DiscoveryService;
class SettingsService;

// The folder as one short line: more than three parts separated by "/" or "\" become "…/"
// and the last two parts, joined by "/"; a shorter path is left exactly as it is.
QString shortenPath(const QString &path);

// The settings screen: the theme, the folder received files go into, this device's name,
// address and port, and restarting discovery with its three outcomes. Everything shown
// follows the settings and discovery services; the screen draws it and reports taps.
class SettingsController : public wendrift::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString ip READ ip WRITE setIp NOTIFY inputsChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
    Q_PROPERTY(bool fromTroubleshooting READ fromTroubleshooting WRITE setFromTroubleshooting NOTIFY
                   inputsChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY changed)
    Q_PROPERTY(QString locationText READ locationText NOTIFY changed)
    Q_PROPERTY(bool hasCustomSavePath READ hasCustomSavePath NOTIFY changed)
    Q_PROPERTY(QString saveFolderProblem READ saveFolderProblem NOTIFY changed)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY changed)
    Q_PROPERTY(QString nameDraft READ nameDraft WRITE setNameDraft NOTIFY nameDraftChanged)
    Q_PROPERTY(bool editingName READ editingName NOTIFY editingNameChanged)
    Q_PROPERTY(QString shownIp READ shownIp NOTIFY changed)
    Q_PROPERTY(QString port READ port NOTIFY servicesAttached)
    Q_PROPERTY(bool isRestarting READ isRestarting NOTIFY changed)
    Q_PROPERTY(bool networkUsable READ networkUsable NOTIFY changed)
    Q_PROPERTY(QString networkStatus READ networkStatus NOTIFY changed)
    Q_PROPERTY(bool keepReceiving READ keepReceiving NOTIFY changed)
    Q_PROPERTY(QString keepReceivingNote READ keepReceivingNote NOTIFY servicesAttached)

public:
    explicit SettingsController(QObject *parent = nullptr);

    // This device's address and name as the opener knew them, and whether the screen was
    // opened from the troubleshooting dialog; fixed for the screen's lifetime.
    QString ip() const { return m_ip; }
    void setIp(const QString &ip);
    QString name() const { return m_name; }
    void setName(const QString &name);
    bool fromTroubleshooting() const { return m_fromTroubleshooting; }
    void setFromTroubleshooting(bool from);

    bool isDark() const;
    Q_INVOKABLE void selectTheme(bool dark);

    // Whether closing the window leaves the app receiving in the tray; the note under the
    // setting says what closing does on this desktop, which may have no tray.
    bool keepReceiving() const;
    QString keepReceivingNote() const;
    Q_INVOKABLE void setKeepReceiving(bool keep);

    // The chosen folder shortened, else "Default (…)" with the default one, else a plain
    // "Default downloads folder" while the default is not known yet.
    QString locationText() const;
    bool hasCustomSavePath() const;
    // Why files cannot be saved into the folder shown; empty when they can.
    QString saveFolderProblem() const;
    // Opens the folder dialog; a folder picked becomes the chosen one, a cancel changes
    // nothing.
    Q_INVOKABLE void changeLocation();
    Q_INVOKABLE void resetLocation();
    // Shows the folder received files go into in the file manager, without waiting.
    Q_INVOKABLE void revealSaveFolder();

    // The name under "Device Name": the user's, else the generated one.
    QString deviceName() const;
    // The text of the name field, taken once from the settings (or the opener's name) and
    // then kept as typed.
    QString nameDraft() const;
    void setNameDraft(const QString &text);
    bool editingName() const { return m_editingName; }
    Q_INVOKABLE void editName();
    // Stores the field's text as the name (blank gives the generated name back) and ends
    // the edit.
    Q_INVOKABLE void saveName();

    // Discovery's record of this device, else the opener's address.
    QString shownIp() const;
    QString port() const;
    bool isRestarting() const;
    bool networkUsable() const;
    // "Active (address)" on a usable network, else "No Connection".
    QString networkStatus() const;

    // Restarts discovery and reports how it went; ignored while discovery restarts.
    Q_INVOKABLE void restartDiscovery();

signals:
    void inputsChanged();
    void changed();
    void nameDraftChanged();
    void editingNameChanged();
    // Show a snack bar: a title over a detail line, on the danger colour when it reports a
    // failure, for that long (0: until dismissed), with a "Retry" action when offered.
    void snackBarRequested(const QString &title, const QString &detail, bool failure,
                           int durationMs, bool offersRetry);
    // Close the settings screen.
    void closeRequested();

private:
    void servicesReady(AppServices &services) override;
    QCoro::Task<> pickLocation();
    QCoro::Task<> handleRestartDiscovery();
    // Runs a change of the settings; a store that cannot be written is logged, and the
    // screen follows what the service now holds either way. True when it was stored.
    bool storeSetting(const char *what, const std::function<void()> &change);
    std::optional<QString> shownFolder() const;

    QPointer<SettingsService> m_settings;
    QPointer<DiscoveryService> m_discovery;
    QString m_ip;
    QString m_name;
    bool m_fromTroubleshooting = false;
    mutable std::optional<QString> m_nameDraft;
    bool m_editingName = false;
    bool m_isPickingFolder = false;
};

} // namespace wendrift
