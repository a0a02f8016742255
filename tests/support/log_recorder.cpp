/*
 * Diverts Qt's messages into a list through the process-wide message handler. Qt Test calls init()
 * and cleanup() around each test function, so each one starts with an empty list.
 */
#include "support/log_recorder.h"

#include <QTest>

#include <algorithm>

namespace wendrift::test {

LogRecorder::LogRecorder() {
    s_current = this;
    m_previous = qInstallMessageHandler(&LogRecorder::record);
}

LogRecorder::~LogRecorder() {
    // The old handler goes back first, then the pointer that record() uses is cleared.
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
}

int LogRecorder::countStartingWith(const QString &prefix) const {
    return int(std::count_if(m_lines.cbegin(), m_lines.cend(),
                             [&](const QString &line) { return line.startsWith(prefix); }));
}

void LogRecorder::dumpIfFailed() const {
    if (!QTest::currentTestFailed())
        return;
    // The last 60 lines: of 200, those from index 140 on.
    for (const QString &line : m_lines.mid(std::max<qsizetype>(0, m_lines.size() - 60)))
        m_previous(QtInfoMsg, QMessageLogContext(), QStringLiteral("log: ") + line.left(300));
}

void LogRecorder::record(QtMsgType, const QMessageLogContext &, const QString &message) {
    if (s_current)
        s_current->m_lines.append(message);
}

void LoggedTest::init() {
    m_log = std::make_unique<LogRecorder>();
}

void LoggedTest::cleanup() {
    m_log->dumpIfFailed();
    m_log.reset();
}

} // namespace wendrift::test
