#pragma once

// Drives a real app window as a user does: finds what is shown, waits until it has stopped
// moving, and clicks in its middle.

#include "ui_fixture.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace wendrift::test {

inline QQuickItem *shownItem(QQuickView &view, const QString &objectName) {
    QQuickItem *item = findItem(view.contentItem(), objectName);
    return item && item->isVisible() ? item : nullptr;
}

// The item once it is shown inside the window and has stopped moving: dialogs and screens
// slide and grow into place, and a click aimed while they move lands beside them.
inline QQuickItem *settledItem(QQuickView &view, const QString &objectName) {
    QRectF last;
    const QRectF window(QPointF(0, 0), view.size());
    for (int waited = 0; waited < patience; waited += 100) {
        QQuickItem *item = shownItem(view, objectName);
        if (item) {
            const QRectF now = item->mapRectToScene(item->boundingRect());
            if (now == last && window.contains(now.center()))
                return item;
            last = now;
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

// The text of the shown item of that name; nothing while it is not shown.
inline QVariant shownText(QQuickView &view, const QString &objectName) {
    QQuickItem *item = shownItem(view, objectName);
    return item ? item->property("text") : QVariant();
}

} // namespace wendrift::test
