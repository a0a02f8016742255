/*
 * Logs an exception that escaped a detached task, rethrowing it to tell standard exceptions, which
 * carry a text, from others.
 */
#include "support/detached.h"

#include "support/logging.h"
#include <QDebug>

namespace wendrift::detail {

void logEscaped(const char *what, const std::exception_ptr &error) {
    try {
        // The pointer must not be null here.
        std::rethrow_exception(error);
    } catch (const std::exception &escaped) {
        qCWarning(lcTasks).noquote() << "[Task]" << what << "failed:" << escaped.what();
    } catch (...) {
        qCWarning(lcTasks).noquote() << "[Task]" << what << "failed with an unknown exception";
    }
}

} // namespace wendrift::detail
