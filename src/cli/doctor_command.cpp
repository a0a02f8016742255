/*
 * Runs the device check on a started host, prints its findings in the order they come back, and
 * turns them into the exit code.
 */
#include "doctor_command.h"

#include "console.h"
#include "doctor/device_check.h"
#include "exit_code.h"
#include "host.h"
#include "text.h"

namespace wendrift::cli {

QString formatCheckLine(const CheckLine &line) {
    switch (line.kind) {
    case CheckLine::Kind::fine:
        return Cli::tr("ok: %1").arg(line.text);
    case CheckLine::Kind::problem:
        return Cli::tr("PROBLEM: %1").arg(line.text);
    case CheckLine::Kind::unknown:
        return Cli::tr("note: %1").arg(line.text);
    }
    // There is no fallback text: a new kind needs a case above, as getting here is undefined
    // behaviour.
    Q_UNREACHABLE();
}

QCoro::Task<int> runDoctor(Host &host, Console &console, Config ports, DoctorOptions options) {
    co_await host.start();
    // The ports to check come from the caller, apart from the port the host itself listens on.
    const QList<CheckLine> lines =
        co_await checkDevice(host.discovery(), host.networkInfo(), ports,
                             {.listen = options.wait, .address = options.address});
    for (const CheckLine &line : lines)
        console.print(formatCheckLine(line));
    // A note does not fail the command; a problem does.
    co_return anyProblem(lines) ? exitFailed : exitOk;
}

} // namespace wendrift::cli
