#include "support/logging.h"

Q_LOGGING_CATEGORY(lcApp, "wendrift.app")
Q_LOGGING_CATEGORY(lcDiscovery, "wendrift.discovery")
Q_LOGGING_CATEGORY(lcHistory, "wendrift.history")
Q_LOGGING_CATEGORY(lcNetwork, "wendrift.network")
Q_LOGGING_CATEGORY(lcPlatform, "wendrift.platform")
Q_LOGGING_CATEGORY(lcPreferences, "wendrift.preferences")
Q_LOGGING_CATEGORY(lcSettings, "wendrift.settings")
Q_LOGGING_CATEGORY(lcTasks, "wendrift.tasks")
Q_LOGGING_CATEGORY(lcTransfer, "wendrift.transfer")

namespace wendrift {

void printLogLinesAsWritten() {
    qSetMessagePattern(QStringLiteral("%{message}"));
}

} // namespace wendrift
