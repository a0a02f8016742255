#pragma once

#include <QObject>

namespace wendrift {

// A yes-or-no question that a screen asks in a dialog (ScreenController::ask). It is an
// object of its own, not the controller, so that the no given as the screen goes still
// reaches the waiting coroutine: the answer is delivered from the event loop, to the
// question, and the coroutine then finds the screen gone and ends instead of waiting forever.
class Question : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void answered(bool yes);
};

} // namespace wendrift
