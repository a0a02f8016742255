#include "controllers/announcer.h"

namespace wendrift {

void Announcer::say(const QString &text) {
    if (text.isEmpty())
        return;
    m_lastText = text;
    emit said(text);
}

} // namespace wendrift
