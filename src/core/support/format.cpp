#include "support/format.h"

namespace wendrift {

QString formatBytes(qint64 bytes) {
    constexpr qint64 kib = 1024;
    constexpr qint64 mib = kib * 1024;
    constexpr qint64 gib = mib * 1024;
    if (bytes < kib)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < mib)
        return QString::number(double(bytes) / kib, 'f', 1) + QStringLiteral(" KB");
    if (bytes < gib)
        return QString::number(double(bytes) / mib, 'f', 2) + QStringLiteral(" MB");
    return QString::number(double(bytes) / gib, 'f', 2) + QStringLiteral(" GB");
}

QString formatSpeed(double bytesPerSecond) {
    if (bytesPerSecond <= 0)
        return QStringLiteral("—");
    if (bytesPerSecond < 1024)
        return QString::number(bytesPerSecond, 'f', 0) + QStringLiteral(" B/s");
    if (bytesPerSecond >= 1024 * 1024)
        return QString::number(bytesPerSecond / (1024 * 1024), 'f', 1) + QStringLiteral(" MB/s");
    return QString::number(bytesPerSecond / 1024, 'f', 1) + QStringLiteral(" KB/s");
}

QString countedNoun(qint64 count, const QString &noun) {
    return QString::number(count) + QLatin1Char(' ') + noun +
           (count == 1 ? QString() : QStringLiteral("s"));
}

QString replaceControlCharacters(QString text) {
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    }
    return text;
}

QString unreadableNotice(int items) {
    if (items == 0)
        return {};
    return countedNoun(items, QStringLiteral("item")) + QStringLiteral(" could not be read");
}

} // namespace wendrift
