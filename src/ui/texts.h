#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

// Texts with several values for QML, whose arg() takes one value at a time. Chained, a value
// holding "%2" (a device's name, a received file's name) would take the next value itself.
class Texts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `text` with each of %1 … %9 replaced by that value of `values`, in one pass, so that
    // what the values hold is never replaced in turn.
    Q_INVOKABLE static QString fill(const QString &text, const QStringList &values);
};

} // namespace wendrift
