#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

// The one way the app tells a screen reader about an outcome or a change the user did not
// move the focus to: a transfer that ended, a device that appeared, a setting that took.
// The window's Announcement item speaks each text once. Texts said within a moment of each
// other (a send that ends as its receiver leaves) go out together as one, so that a screen
// reader still busy with the first does not skip it.
class Announcer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's announcer comes from AppServices")

public:
    explicit Announcer(QObject *parent = nullptr);

    // Speaks the text shortly; the same text said twice is spoken twice. Empty texts are
    // ignored.
    Q_INVOKABLE void say(const QString &text);

signals:
    // A text was said, at once.
    void said(const QString &text);
    // What the Announcement item speaks now: the texts said since the last, in order, each
    // a sentence of its own.
    void announced(const QString &text);

private:
    QStringList m_pending;
    QTimer m_gather;
};

} // namespace wendrift
