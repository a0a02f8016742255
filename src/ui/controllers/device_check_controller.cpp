/*
 * Runs the device check as a coroutine and turns its findings into maps and a summary for QML. One
 * signal, changed, covers the three properties; it is emitted when a check begins and again once
 * its lines and flags are all in place.
 */
#include "controllers/device_check_controller.h"

#include "controllers/app_services.h"
#include "doctor/device_check.h"

#include <QVariantMap>

#include <algorithm>

namespace wendrift {

namespace {

// Long enough for a beacon of every peer (they beacon every two seconds) to arrive.
constexpr std::chrono::milliseconds listenFor{2500};

QString kindName(CheckLine::Kind kind) {
    switch (kind) {
    case CheckLine::Kind::fine:
        return QStringLiteral("fine");
    case CheckLine::Kind::problem:
        return QStringLiteral("problem");
    case CheckLine::Kind::unknown:
        return QStringLiteral("unknown");
    }
    Q_UNREACHABLE();
}

} // namespace

QVariantList DeviceCheckController::lines() const {
    QVariantList lines;
    for (const CheckLine &line : m_lines)
        lines.append(QVariantMap{{QStringLiteral("text"), line.text},
                                 {QStringLiteral("kind"), kindName(line.kind)}});
    return lines;
}

QString DeviceCheckController::summary() const {
    // During a second check the old lines stay readable, but the summary is empty.
    if (m_checking || !m_checked)
        return {};
    const auto problems =
        std::count_if(m_lines.cbegin(), m_lines.cend(),
                      [](const CheckLine &line) { return line.kind == CheckLine::Kind::problem; });
    // Lines of unknown kind are not counted: one fine and two unknown lines still give "No problem
    // found."
    if (problems == 0)
        return tr("No problem found.");
    return tr("%n problem(s) found.", nullptr, int(problems));
}

void DeviceCheckController::check() {
    if (m_checking || !services())
        return;
    // The coroutine runs at once up to its first suspension, so m_checking is already set when a
    // second call arrives.
    run(runCheck(), "device check");
}

QCoro::Task<> DeviceCheckController::runCheck() {
    m_checking = true;
    emit changed();
    AppServices &app = *services();
    QList<CheckLine> found = co_await guarded(checkDevice(
        app.discovery(), *app.platform().networkInfo, app.config(), {.listen = listenFor}));
    m_lines = std::move(found);
    m_checking = false;
    m_checked = true;
    emit changed();
}

} // namespace wendrift
