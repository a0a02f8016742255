#include "support/detached.h"

#include <QDebug>

namespace wendrift::detail {

void logEscaped(const char *what, const std::exception_ptr &error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &escaped) {
        qWarning().noquote() << "[Task]" << what << "failed:" << escaped.what();
    } catch (...) {
        qWarning().noquote() << "[Task]" << what << "failed with an unknown exception";
    }
}

} // namespace wendrift::detail
