/*
 * Collects files to be sent and hands over the whole list at once, leaving it empty afterwards.
 */
#include "services/share_intent_service.h"

#include <utility>

namespace wendrift {

void ShareIntentService::addPendingFiles(const QList<FileSource> &files) {
    m_pendingFiles.append(files);
    emit changed();
}

QList<FileSource> ShareIntentService::consumePendingFileSources() {
    return std::exchange(m_pendingFiles, {});
}

} // namespace wendrift
