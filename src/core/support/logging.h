#pragma once

#include <QLoggingCategory>

// The log's areas, so that each can be shown or hidden on its own
// (QT_LOGGING_RULES="wendrift.discovery.info=false"). Lines keep their "[Area]" prefix.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcDiscovery)
Q_DECLARE_LOGGING_CATEGORY(lcHistory)
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcPreferences)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcTasks)
Q_DECLARE_LOGGING_CATEGORY(lcTransfer)

namespace wendrift {

// Log lines are printed as written, without their category's name before them: the "[Area]"
// prefix already tells it. QT_MESSAGE_PATTERN still takes precedence.
void printLogLinesAsWritten();

} // namespace wendrift
