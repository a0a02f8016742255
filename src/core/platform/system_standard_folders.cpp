/*
 * Looks the folders up through QStandardPaths and turns the empty path it gives for an
 * undeterminable location into nullopt. A path that is returned need not exist on disk yet.
 */
#include "platform/system_standard_folders.h"

#include <QStandardPaths>

namespace wendrift {

namespace {

std::optional<QString> location(QStandardPaths::StandardLocation kind) {
    const QString path = QStandardPaths::writableLocation(kind);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

std::optional<QString> SystemStandardFolders::downloads() {
    return location(QStandardPaths::DownloadLocation);
}

std::optional<QString> SystemStandardFolders::documents() {
    return location(QStandardPaths::DocumentsLocation);
}

} // namespace wendrift
