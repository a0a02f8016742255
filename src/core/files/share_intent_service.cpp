/*
 * Gathers files and unreadable counts over several hand-ins; each is emptied by its own consume
 * call, so taking one leaves the other waiting.
 */
#include "files/share_intent_service.h"

#include <utility>

namespace wendrift {

void ShareIntentService::addPendingFiles(const QList<FileSource> &files, int unreadableItems) {
    m_pendingFiles.append(files);
    m_unreadableItems += unreadableItems;
    emit changed();
}

QList<FileSource> ShareIntentService::consumePendingFileSources() {
    return std::exchange(m_pendingFiles, {});
}

int ShareIntentService::consumeUnreadableItemCount() {
    return std::exchange(m_unreadableItems, 0);
}

} // namespace wendrift
