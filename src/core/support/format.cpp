#include "support/format.h"

#include <QCoreApplication>
#include <QLocale>

namespace wendrift {

namespace {

// The user's digits and decimal sign, without thousands separators: "2048.00 GB", "1,5 KB".
QString number(double value, int decimals) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

} // namespace

QString formatBytes(qint64 bytes) {
    constexpr qint64 kib = 1024;
    constexpr qint64 mib = kib * 1024;
    constexpr qint64 gib = mib * 1024;
    if (bytes < kib)
        return QCoreApplication::translate("Format", "%1 B").arg(number(double(bytes), 0));
    if (bytes < mib)
        return QCoreApplication::translate("Format", "%1 KB").arg(number(double(bytes) / kib, 1));
    if (bytes < gib)
        return QCoreApplication::translate("Format", "%1 MB").arg(number(double(bytes) / mib, 2));
    return QCoreApplication::translate("Format", "%1 GB").arg(number(double(bytes) / gib, 2));
}

QString formatSpeed(double bytesPerSecond) {
    if (bytesPerSecond <= 0)
        return QStringLiteral("—");
    if (bytesPerSecond < 1024)
        return QCoreApplication::translate("Format", "%1 B/s").arg(number(bytesPerSecond, 0));
    if (bytesPerSecond >= 1024 * 1024)
        return QCoreApplication::translate("Format", "%1 MB/s")
            .arg(number(bytesPerSecond / (1024 * 1024), 1));
    return QCoreApplication::translate("Format", "%1 KB/s").arg(number(bytesPerSecond / 1024, 1));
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
    return QCoreApplication::translate("Format", "%n item(s) could not be read", nullptr, items);
}

} // namespace wendrift
