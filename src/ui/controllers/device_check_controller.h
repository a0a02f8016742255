#pragma once

#include "controllers/screen_controller.h"
#include "doctor/check_line.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

// "Check this device" in the troubleshooting dialog: the same findings as the command
// line's doctor, taken from the running discovery.
class DeviceCheckController : public wendrift::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    // One map per finding: "text", and "kind": "fine", "problem" or "unknown".
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    // "2 problems found." and the like once a check has ended; empty before and while one
    // runs, so that it appears anew at the end of every check.
    Q_PROPERTY(QString summary READ summary NOTIFY changed)

public:
    using ScreenController::ScreenController;

    bool checking() const { return m_checking; }
    QVariantList lines() const;
    QString summary() const;

    // Starts a check unless one runs.
    Q_INVOKABLE void check();

signals:
    void changed();

private:
    QCoro::Task<> runCheck();

    bool m_checking = false;
    bool m_checked = false;
    QList<CheckLine> m_lines;
};

} // namespace wendrift
