#pragma once

// Drives a real app window as a user does: finds what is shown, waits until it has stopped
// moving, and clicks in its middle or reaches it with Tab and presses Enter.

#include "ui_fixture.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace wendrift::test {

inline QQuickItem *shownItem(QQuickView &view, const QString &objectName) {
    QQuickItem *item = findItem(view.contentItem(), objectName);
    return item && item->isVisible() ? item : nullptr;
}

// How opaque the item is drawn: its own opacity times its ancestors'.
inline qreal drawnOpacity(const QQuickItem *item) {
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// The item once it is shown inside the window and has stopped moving and fading in: dialogs
// and screens slide and grow into place, and a click aimed while they move lands beside them;
// a button that fades in takes no key until it has.
inline QQuickItem *settledItem(QQuickView &view, const QString &objectName) {
    QRectF last;
    qreal lastOpacity = -1;
    const QRectF window(QPointF(0, 0), view.size());
    for (int waited = 0; waited < patience; waited += 100) {
        QQuickItem *item = shownItem(view, objectName);
        if (item) {
            const QRectF now = item->mapRectToScene(item->boundingRect());
            const qreal opacity = drawnOpacity(item);
            if (now == last && opacity == lastOpacity && window.contains(now.center()))
                return item;
            last = now;
            lastOpacity = opacity;
        }
        QTest::qWait(100);
    }
    return nullptr;
}

// As a user clicks: the pointer comes to the middle of the item first.
inline void clickMiddle(QQuickView &view, const QQuickItem &item) {
    const QPoint centre = item.mapToScene(QPointF(item.width() / 2, item.height() / 2)).toPoint();
    QTest::mouseMove(&view, centre);
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre);
}

// Clicks the middle of the item of that name once it has settled. False when the item is
// not shown; the warning names it.
[[nodiscard]] inline bool click(QQuickView &view, const QString &objectName) {
    QQuickItem *item = settledItem(view, objectName);
    if (!item) {
        qWarning().noquote() << "Not shown:" << objectName;
        return false;
    }
    clickMiddle(view, *item);
    return true;
}

// Presses Tab until the item of that name has the keyboard focus, as a keyboard user moves
// to it. False when it is not shown or Tab does not reach it; the warning says which.
[[nodiscard]] inline bool tabTo(QQuickView &view, const QString &objectName) {
    QQuickItem *item = settledItem(view, objectName);
    if (!item) {
        qWarning().noquote() << "Not shown:" << objectName;
        return false;
    }
    for (int press = 0; press < 60 && !item->hasActiveFocus(); ++press)
        QTest::keyClick(&view, Qt::Key_Tab);
    if (!item->hasActiveFocus())
        qWarning().noquote() << "Not reached by Tab:" << objectName;
    return item->hasActiveFocus();
}

// As a keyboard user works a control: Tab to it, then Enter.
[[nodiscard]] inline bool press(QQuickView &view, const QString &objectName) {
    if (!tabTo(view, objectName))
        return false;
    QTest::keyClick(&view, Qt::Key_Return);
    return true;
}

// The text of the shown item of that name; nothing while it is not shown.
inline QVariant shownText(QQuickView &view, const QString &objectName) {
    QQuickItem *item = shownItem(view, objectName);
    return item ? item->property("text") : QVariant();
}

} // namespace wendrift::test
