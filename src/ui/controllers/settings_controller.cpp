/*
 * Turns the state of the settings and discovery services into texts and flags for one screen, and
 * carries the user's changes back. Both services arrive in servicesReady; until then the getters
 * fall back to the opener's values or fixed defaults. Changes to settings go through storeSetting,
 * which tells the caller whether the store worked. The folder dialog and the discovery restart are
 * coroutines, each held to one run at a time by a check. The name field is a draft of its own,
 * written to the settings only by saveName.
 */
#include "controllers/settings_controller.h"

#include "controllers/app_services.h"
#include "discovery/discovery_service.h"
#include "platform/preference_store.h"
#include "settings/settings_service.h"
#include "support/detached.h"
#include "support/logging.h"
#include "transfer/save_folder.h"

#include <QDebug>

namespace wendrift {

namespace {

constexpr int restartedMessageMs = 3000;
constexpr int noNetworkMessageMs = 4000;
// A snack bar that stays until the user dismisses it or acts on it.
constexpr int untilDismissed = 0;

} // namespace

QString shortenPath(const QString &path) {
    // Splitting keeps empty parts, so a leading slash counts as one: "/home/me" has three parts
    // and stays whole, while "/home/me/Downloads" has four and becomes "…/me/Downloads".
    const QStringList parts =
        QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (parts.size() <= 3)
        return path;
    return QStringLiteral("…/") + parts.sliced(parts.size() - 2).join(QLatin1Char('/'));
}

SettingsController::SettingsController(QObject *parent) : ScreenController(parent) {}

// Bindings may have read the fallbacks before this point, so both signals are sent once by hand. A
// draft that is already set, such as text typed early, is left alone.
void SettingsController::servicesReady(AppServices &services) {
    m_settings = &services.settings();
    m_discovery = &services.discovery();
    connect(m_settings, &SettingsService::changed, this, &SettingsController::changed);
    connect(m_discovery, &DiscoveryService::changed, this, &SettingsController::changed);
    emit changed();
    if (!m_nameDraft)
        emit nameDraftChanged();
}

void SettingsController::setIp(const QString &ip) {
    if (ip == m_ip)
        return;
    m_ip = ip;
    emit inputsChanged();
    // The address also feeds shownIp and networkStatus, which notify through changed.
    emit changed();
}

void SettingsController::setName(const QString &name) {
    if (name == m_name)
        return;
    m_name = name;
    emit inputsChanged();
    // While no draft is held, the field may be showing this name.
    if (!m_nameDraft)
        emit nameDraftChanged();
}

void SettingsController::setFromTroubleshooting(bool from) {
    if (from == m_fromTroubleshooting)
        return;
    m_fromTroubleshooting = from;
    emit inputsChanged();
}

bool SettingsController::isDark() const {
    // Dark is the answer until the settings are there.
    return !m_settings || m_settings->themeMode() == ThemeMode::dark;
}

void SettingsController::selectTheme(bool dark) {
    // The new theme is announced only when it was stored; a failed store is silent here apart from
    // the log.
    if (m_settings && storeSetting("theme mode", [this, dark] {
            m_settings->setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
        }))
        services()->announcer()->say(dark ? tr("Dark theme") : tr("Light theme"));
}

bool SettingsController::keepReceiving() const {
    return m_settings && m_settings->keepReceiving();
}

QString SettingsController::keepReceivingNote() const {
    const SystemTray *tray = services() ? services()->platform().systemTray.get() : nullptr;
    if (tray && tray->isAvailable())
        return tr("Closing the window leaves Wendrift in the tray, visible to nearby devices "
                  "and asking about files as they arrive.");
    return tr("This desktop has no tray to stay in, so Wendrift quits when its window is "
              "closed.");
}

void SettingsController::setKeepReceiving(bool keep) {
    if (m_settings)
        storeSetting("background receiving", [this, keep] { m_settings->setKeepReceiving(keep); });
}

bool SettingsController::hasCustomSavePath() const {
    // An empty stored path counts as no choice, the same as an absent one.
    return m_settings && !m_settings->customSavePath().value_or(QString()).isEmpty();
}

std::optional<QString> SettingsController::shownFolder() const {
    // Without a value the folder is not known yet, which saveFolderProblem reports as no problem.
    if (!m_settings)
        return std::nullopt;
    return hasCustomSavePath() ? m_settings->customSavePath() : m_settings->defaultSavePath();
}

QString SettingsController::locationText() const {
    // A custom path implies that the settings exist and the optional holds a value, so both can be
    // dereferenced here.
    if (hasCustomSavePath())
        return shortenPath(*m_settings->customSavePath());
    if (const std::optional<QString> folder = shownFolder())
        return tr("Default (%1)").arg(shortenPath(*folder));
    return tr("Default downloads folder");
}

QString SettingsController::saveFolderProblem() const {
    const std::optional<QString> folder = shownFolder();
    if (!folder || canSaveInto(*folder))
        return {};
    return tr("Files cannot be saved in this folder. Choose another location.");
}

void SettingsController::changeLocation() {
    if (services() && services()->platform().folderPicker && !m_isPickingFolder)
        run(pickLocation(), "picking the save folder");
}

// One dialog at a time; its title and starting folder are the dialog's own.
QCoro::Task<> SettingsController::pickLocation() {
    // Set before the first suspension, so a second tap while the dialog is open finds the flag and
    // does nothing.
    m_isPickingFolder = true;
    const std::optional<QString> picked =
        co_await guarded(services()->platform().folderPicker->pickFolder(QString()));
    m_isPickingFolder = false;
    // No value and an empty path both leave the setting as it was.
    if (picked && !picked->isEmpty())
        storeSetting("save folder", [this, path = *picked] { m_settings->setSavePath(path); });
}

void SettingsController::resetLocation() {
    if (m_settings)
        storeSetting("save folder", [this] { m_settings->resetSavePath(); });
}

void SettingsController::revealSaveFolder() {
    if (!m_settings || !services()->platform().opener)
        return;
    services()->platform().opener->open(m_settings->effectiveSaveDirectory());
    // The folder may have been made just now.
    emit changed();
}

QString SettingsController::deviceName() const {
    return m_settings ? m_settings->deviceName() : m_name;
}

QString SettingsController::nameDraft() const {
    // Once a draft exists it wins over the settings, so a later change of the stored name does not
    // overwrite what is in the field.
    if (m_nameDraft)
        return *m_nameDraft;
    QString first = m_name;
    if (m_settings) {
        // The first name that is not empty wins: the user's own, then the generated one, then the
        // opener's.
        for (const QString &candidate : {m_settings->customDeviceName(), m_settings->funName()}) {
            if (!candidate.isEmpty()) {
                first = candidate;
                break;
            }
        }
        // Kept only when the settings were there to ask. Caching the opener's name earlier would
        // hide the stored name once the services arrive. The member is mutable because this
        // happens in a const getter.
        m_nameDraft = first;
    }
    return first;
}

void SettingsController::setNameDraft(const QString &text) {
    // An unset draft equals no text, so the first assignment is stored even when it is empty.
    if (m_nameDraft == text)
        return;
    m_nameDraft = text;
    emit nameDraftChanged();
}

void SettingsController::editName() {
    if (m_editingName)
        return;
    m_editingName = true;
    emit editingNameChanged();
}

void SettingsController::saveName() {
    if (!m_settings)
        return;
    // Taken through nameDraft so that a field nobody has read or typed in still yields its
    // starting text.
    const QString text = nameDraft();
    // The field goes away as the name is saved; what became of the name is said.
    if (storeSetting("device name", [this, text] { m_settings->setDeviceName(text); }))
        services()->announcer()->say(
            text.trimmed().isEmpty()
                ? tr("No name given: the device is named %1 again").arg(deviceName())
                : tr("Device name saved"));
    // The edit ends even when the store failed; the draft keeps the text for another try.
    if (m_editingName) {
        m_editingName = false;
        emit editingNameChanged();
    }
}

QString SettingsController::shownIp() const {
    // Discovery may have no record of this device yet, in which case the opener's address stands
    // in.
    const std::optional<DeviceInfo> self = m_discovery ? m_discovery->selfDevice() : std::nullopt;
    return self ? self->ip : m_ip;
}

QString SettingsController::port() const {
    return services() ? QString::number(services()->config().ports.transfer) : QString();
}

bool SettingsController::isRestarting() const {
    return m_discovery && m_discovery->state() == DiscoveryState::restarting;
}

bool SettingsController::networkUsable() const {
    const std::optional<NetworkState> network =
        m_discovery ? m_discovery->networkState() : std::nullopt;
    // An unknown network state counts as not usable.
    return network && network->usable;
}

QString SettingsController::networkStatus() const {
    return networkUsable() ? tr("Active (%1)").arg(shownIp()) : tr("No Connection");
}

void SettingsController::restartDiscovery() {
    if (m_discovery)
        run(handleRestartDiscovery(), "restarting discovery");
}

QCoro::Task<> SettingsController::handleRestartDiscovery() {
    // Tested again on each call, since the button can be tapped while an earlier restart is still
    // under way.
    if (isRestarting())
        co_return;
    const bool restarted = co_await guarded(m_discovery->restartDiscovery());
    if (restarted) {
        emit snackBarRequested(tr("Discovery restarted successfully"),
                               tr("Searching for nearby devices on your current network."), false,
                               restartedMessageMs, false);
        // Order matters: the success message goes out first, then the close request, then the
        // refresh. The refresh runs detached because this controller may be gone by the time it
        // finishes.
        if (m_fromTroubleshooting) {
            // Closing the screen ends this controller; the service outlives it.
            const QPointer<DiscoveryService> discovery = m_discovery;
            emit closeRequested();
            if (discovery)
                runDetached(discovery->forceRefresh(), "refreshing discovery");
        }
        co_return;
    }
    // The network state is read after the failed restart. With a usable network the message stays
    // and offers a retry; without one it goes after 4000 ms and offers none, as the network has to
    // come back first.
    if (networkUsable())
        emit snackBarRequested(tr("Couldn't restart network discovery"),
                               tr("Check network permissions and try again."), true, untilDismissed,
                               true);
    else
        emit snackBarRequested(tr("No network connection"),
                               tr("Connect to a Wi-Fi network and try again."), true,
                               noNetworkMessageMs, false);
}

// Only PreferenceError is turned into false; another exception passes through to the caller. The
// change runs before this returns, so callers can read the new values straight away.
bool SettingsController::storeSetting(const char *what, const std::function<void()> &change) {
    try {
        change();
        return true;
    } catch (const PreferenceError &error) {
        qCWarning(lcSettings).noquote()
            << "[Settings] Could not store the" << what << ":" << error.what();
        emit changed();
        return false;
    }
}

} // namespace wendrift
