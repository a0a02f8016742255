#pragma once

#include <QObject>

#include <memory>
#include <utility>

namespace wendrift {

// The cancellation flag of one running send or receive; once set it stays set. Waits that
// listen to `cancelRequested` end as soon as it is set.
class CancelToken : public QObject {
    Q_OBJECT
public:
    bool cancelled() const { return m_cancelled; }
    void cancel() {
        if (std::exchange(m_cancelled, true))
            return;
        emit cancelRequested();
    }

signals:
    void cancelRequested();

private:
    bool m_cancelled = false;
};

using CancelTokenPtr = std::shared_ptr<CancelToken>;

} // namespace wendrift
