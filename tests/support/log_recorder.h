#pragma once

#include <QObject>
#include <QStringList>
#include <QtGlobal>

#include <memory>

namespace wendrift::test {

// Every log line printed while it is installed. Lines are kept, not printed: services of a
// test hear each other's 255.255.255.255 beacons from the machine's own address and log each
// of them as unreachable. dumpIfFailed() shows the tail when a test fails.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;

    const QStringList &lines() const { return m_lines; }
    int count(const QString &line) const { return int(m_lines.count(line)); }
    bool contains(const QString &line) const { return m_lines.contains(line); }
    int indexOf(const QString &line) const { return int(m_lines.indexOf(line)); }
    int countStartingWith(const QString &prefix) const;

    void dumpIfFailed() const;

private:
    static void record(QtMsgType, const QMessageLogContext &, const QString &message);

    static inline LogRecorder *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

// A test whose every function runs under a LogRecorder of its own, whose tail is shown when
// the function fails.
class LoggedTest : public QObject {
    Q_OBJECT

protected:
    const LogRecorder &log() const { return *m_log; }

private slots:
    void init();
    void cleanup();

private:
    std::unique_ptr<LogRecorder> m_log;
};

} // namespace wendrift::test
