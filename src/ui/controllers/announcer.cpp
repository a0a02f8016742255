#include "controllers/announcer.h"

#include <chrono>

using namespace std::chrono_literals;

namespace wendrift {

namespace {

// Long enough to catch the texts of one event (an end and its aftermath), short enough to
// be heard as its answer.
constexpr auto gatherTime = 200ms;

} // namespace

Announcer::Announcer(QObject *parent) : QObject(parent) {
    m_gather.setSingleShot(true);
    m_gather.setInterval(gatherTime);
    connect(&m_gather, &QTimer::timeout, this, [this] {
        // Each text is heard as a sentence of its own.
        for (QString &text : m_pending) {
            if (!text.back().isPunct())
                text.append(QLatin1Char('.'));
        }
        const QString text = m_pending.join(QLatin1Char(' '));
        m_pending.clear();
        emit announced(text);
    });
}

void Announcer::say(const QString &text) {
    if (text.isEmpty())
        return;
    m_pending.append(text);
    emit said(text);
    if (!m_gather.isActive())
        m_gather.start();
}

} // namespace wendrift
