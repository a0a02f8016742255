// The desktop host: the application loop, the main window and the Linux platform services.
#include "app.h"
#include "linux_platform_services.h"
#include "main_window.h"

#include <QApplication>
#include <QtGlobal>

#include <cstdio>
#include <exception>

namespace {

// Without a display the window system plugin would abort the process; say why instead.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv) {
    if (!hasDisplay()) {
        std::fputs("Wendrift needs a graphical display, and neither DISPLAY nor WAYLAND_DISPLAY "
                   "is set.\nOn a machine without one, use wendrift-cli.\n",
                   stderr);
        return 1;
    }

    // Widgets for the desktop's file dialogs; the window itself is Qt Quick.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wendrift"));
    QApplication::setApplicationDisplayName(QStringLiteral("Wendrift"));
    QApplication::setDesktopFileName(QStringLiteral("wendrift"));

    try {
        wendrift::App app(wendrift::registerLinuxPlatformServices());
        wendrift::MainWindow window(app.engine());
        app.start(window);
        window.show();
        return QApplication::exec();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "Wendrift could not start: %s\n", error.what());
        return 1;
    }
}
