#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

// The one way the app tells a screen reader about an outcome or a change the user did not
// move the focus to: a transfer that ended, a device that appeared, a setting that took.
// The window's Announcement item speaks each text once, at the moment it is said.
class Announcer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's announcer comes from AppServices")
    Q_PROPERTY(QString lastText READ lastText NOTIFY said)

public:
    using QObject::QObject;

    // Speaks the text; the same text said twice is spoken twice. Empty texts are ignored.
    Q_INVOKABLE void say(const QString &text);
    QString lastText() const { return m_lastText; }

signals:
    void said(const QString &text);

private:
    QString m_lastText;
};

} // namespace wendrift
