#include "main_window.h"

namespace wendrift {

MainWindow::MainWindow(QQmlEngine &engine) : QQuickView(&engine, nullptr) {
    setTitle(QStringLiteral("Wendrift"));
    // Logical pixels: Qt scales them on high-density screens.
    resize(420, 820);
    setMinimumSize(QSize(360, 600));
    setColor(QColor(0x0D, 0x0F, 0x1A));
}

} // namespace wendrift
