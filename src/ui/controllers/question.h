#pragma once

#include <QObject>
#include <QPointer>

namespace wendrift {

// A yes-or-no question that a screen asks in a dialog. The coroutine that asks makes it and
// awaits answered(); the controller answers through it. It is an object of its own, not the
// controller, so that the no given as the screen goes still reaches the waiting coroutine
// (the answer is delivered from the event loop, to the question), which then finds the
// screen gone and ends instead of waiting forever:
//
//     auto *question = new Question;
//     m_question = question;
//     emit confirmationRequested();
//     const bool yes = co_await qCoro(question, &Question::answered);
//     question->deleteLater();
//     if (!shown)
//         co_return;
class Question : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void answered(bool yes);
};

// Answers the open question, if any, and forgets it; answers whether one was open.
inline bool answer(QPointer<Question> &question, bool yes) {
    Question *open = question;
    question = nullptr;
    if (!open)
        return false;
    emit open->answered(yes);
    return true;
}

} // namespace wendrift
