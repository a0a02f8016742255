#include "main_window.h"

#include <QColor>
#include <QQuickItem>

namespace wendrift {

MainWindow::MainWindow(QQmlEngine &engine) : QQuickView(&engine, nullptr) {
    setTitle(QStringLiteral("Wendrift"));
    // Logical pixels: Qt scales them on high-density screens.
    resize(420, 820);
    setMinimumSize(QSize(360, 600));
    connect(this, &QQuickView::statusChanged, this, [this](QQuickView::Status status) {
        if (status == QQuickView::Ready)
            followRootColour();
    });
}

// The window's own colour shows wherever the content has not been drawn yet, as while it
// grows; it is the root item's, which the theme in force gives.
void MainWindow::followRootColour() {
    m_rootColour = QQmlProperty(rootObject(), QStringLiteral("color"));
    if (!m_rootColour.isValid())
        return;
    m_rootColour.connectNotifySignal(this, SLOT(takeRootColour()));
    takeRootColour();
}

void MainWindow::takeRootColour() {
    setColor(m_rootColour.read().value<QColor>());
}

} // namespace wendrift
