#pragma once

#include "arguments.h"
#include "config/config.h"
#include "doctor/check_line.h"

#include <QCoroTask>
#include <QString>

namespace wendrift::cli {

class Console;
class Host;

// "ok: …", "PROBLEM: …" or "note: …".
QString formatCheckLine(const CheckLine &line);

// Starts discovery, checks this device for the given ports and prints one line per finding;
// exits 1 when one of them is a problem.
QCoro::Task<int> runDoctor(Host &host, Console &console, Config ports, DoctorOptions options);

} // namespace wendrift::cli
