#pragma once

#include <QObject>

class QSocketNotifier;

namespace wendrift::cli {

// Delivers SIGINT and SIGTERM as a Qt signal on the event loop. Both are blocked for the
// process and read from a signalfd, so no code runs in a signal handler. Create it before
// any thread is started, so every thread inherits the blocked set.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

    // How many signals have arrived so far.
    int count() const { return m_count; }

signals:
    void received(int signalNumber);

private:
    void readSignals();

    int m_fd = -1;
    int m_count = 0;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace wendrift::cli
