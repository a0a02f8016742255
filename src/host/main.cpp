// The desktop host: the application loop, the main window and the Linux platform services;
// files handed in on the command line, one instance per config folder, notifications, and
// the tray the app can keep receiving from once its window is closed.
#include "app.h"
#include "background_tray.h"
#include "controllers/app_services.h"
#include "handed_in_files.h"
#include "linux_platform_services.h"
#include "main_window.h"
#include "platform/json_preference_store.h"
#include "request_notifier.h"
#include "single_instance.h"
#include "support/logging.h"
#include "support/translations.h"
#include "wayland_seat.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QtGlobal>

#include <cstdio>
#include <exception>

namespace {

void printError(const QString &text) {
    std::fputs(qPrintable(text), stderr);
}

// Without a display the window system plugin would abort the process; say why instead.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv) {
    if (!hasDisplay()) {
        QCoreApplication application(argc, argv);
        wendrift::installTranslations();
        printError(QCoreApplication::translate(
            "Host", "Wendrift needs a graphical display, and neither DISPLAY nor WAYLAND_DISPLAY "
                    "is set.\nOn a machine without one, use wendrift-cli.\n"));
        return 1;
    }

    wendrift::printLogLinesAsWritten();
    // Qt's Wayland text input takes the compositor's seat for granted and crashes the first
    // text shown without one. Without a seat there is no keyboard and no input method to lose.
    if (qEnvironmentVariableIsEmpty("QT_IM_MODULE") && wendrift::waylandWithoutSeat()) {
        qputenv("QT_IM_MODULE", "none");
        qCInfo(lcApp) << "[App] The Wayland compositor offers no input seat: input methods are off";
    }

    // Widgets for the desktop's file dialogs; the window itself is Qt Quick.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wendrift"));
    QApplication::setApplicationDisplayName(QStringLiteral("Wendrift"));
    // The installed desktop entry's id: the window's app id, the notifications' sender.
    QApplication::setDesktopFileName(QStringLiteral("io.github.wendrift.Wendrift"));
    // The desktop's language, and with a right-to-left one the mirrored layout.
    wendrift::installTranslations();

    // What is left after the application took its own options (-platform, -style, …).
    const QStringList paths =
        wendrift::handedInPaths(QApplication::arguments().mid(1), QDir::currentPath());
    wendrift::SingleInstance instance(
        wendrift::SingleInstance::socketPathFor(wendrift::JsonPreferenceStore::defaultConfigDir()));
    // The token the desktop launched this start with lets the running window take the focus.
    switch (instance.claim(paths, qEnvironmentVariable("XDG_ACTIVATION_TOKEN"))) {
    case wendrift::SingleInstance::Claim::HandedOver:
        return 0;
    case wendrift::SingleInstance::Claim::Unanswered:
        printError(QCoreApplication::translate("Host",
                                               "Wendrift is already running with this config "
                                               "folder, but did not take the files.\n"));
        return 1;
    case wendrift::SingleInstance::Claim::First:
    case wendrift::SingleInstance::Claim::Alone:
        break;
    }

    try {
        wendrift::App app(wendrift::registerLinuxPlatformServices());
        wendrift::MainWindow window(app.engine());
        wendrift::takeHandedInFiles(paths, instance, app.services().shareIntent(), window);
        wendrift::RequestNotifier notifier(app.services().transfers(), window,
                                           QDBusConnection::sessionBus());
        wendrift::BackgroundTray tray(app.services(), window,
                                      *app.services().platform().systemTray);
        app.start(window);
        window.show();
        const int exitCode = QApplication::exec();
        // Running transfers end through their own clean-up while everything still stands.
        QCoro::waitFor(app.shutdown());
        return exitCode;
    } catch (const std::exception &error) {
        printError(QCoreApplication::translate("Host", "Wendrift could not start: %1\n")
                       .arg(QString::fromLocal8Bit(error.what())));
        return 1;
    }
}
