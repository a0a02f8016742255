#pragma once

#include "controllers/screen_controller.h"
#include "qmltypes.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

class AppServices;

// The outcome of the start, handed to the screen that follows the splash.
struct InitResult {
    Q_GADGET
    QML_VALUE_TYPE(initResult)
    Q_PROPERTY(wendrift::DeviceRecord selfDevice MEMBER selfDevice)
    Q_PROPERTY(bool showOnboarding MEMBER showOnboarding)

public:
    DeviceRecord selfDevice;
    // Onboarding has not been completed yet.
    bool showOnboarding = false;
};

// What runs behind the splash screen: this device's record is built, the transfer
// coordinator (history, discovery, listening socket) is initialised once, and after at
// least `minimumDuration` the splash is told where to go. A start that fails stops in the
// `Failed` phase with a text for the user, from which the user may retry or go on.
class StartupController : public wendrift::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int minimumDuration READ minimumDuration WRITE setMinimumDuration NOTIFY
                   minimumDurationChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY phaseChanged)
    Q_PROPERTY(bool canStopBackgroundReceiver READ canStopBackgroundReceiver NOTIFY phaseChanged)

public:
    enum Phase { Idle, Starting, Failed, Finished };
    Q_ENUM(Phase)

    static constexpr int defaultMinimumDuration = 2200; // ms

    explicit StartupController(QObject *parent = nullptr);

    int minimumDuration() const { return m_minimumDuration; }
    void setMinimumDuration(int milliseconds);
    Phase phase() const { return m_phase; }
    QString failureText() const { return m_failureText; }
    // After a failed start: the background receiver runs and holds the ports.
    bool canStopBackgroundReceiver() const { return m_backgroundReceiverRuns; }

    // Runs the start once: the device record and the services beside the minimum duration,
    // then `navigate`.
    Q_INVOKABLE void start();
    // After a failed start: starts again whatever is not running yet.
    Q_INVOKABLE void retry();
    // After a failed start: goes on with what did start.
    Q_INVOKABLE void continueAnyway();
    // After a failed start: stops the background receiver, then starts again.
    Q_INVOKABLE void stopBackgroundReceiver();

signals:
    void minimumDurationChanged();
    void phaseChanged();
    // The start is over: replace the splash by the screen the result asks for.
    void navigate(const wendrift::InitResult &result);

private:
    QCoro::Task<> initAndNavigate();
    QCoro::Task<> restartServices();
    QCoro::Task<> stopReceiverAndRestart();
    void finish(const InitResult &result);
    // Says what did not start, and whether the background receiver holds the ports.
    QCoro::Task<> fail();
    void setPhase(Phase phase);
    // The result of a start that got as far as building this device's record.
    InitResult currentResult() const;

    int m_minimumDuration = defaultMinimumDuration;
    Phase m_phase = Idle;
    QString m_failureText;
    bool m_backgroundReceiverRuns = false;
};

// Builds this device's record and initialises the transfer coordinator unless it already
// is. Throws when discovery or the listening socket cannot start.
QCoro::Task<InitResult> doInit(const AppServices &services);

} // namespace wendrift
