#pragma once

#include "platform/pickers.h"

namespace wendrift::test {

// The file dialog the machine cannot show: every opening answers the files the test chose.
class ChosenFiles : public FilePicker {
public:
    QCoro::Task<QList<FileSource>> pickFiles() override {
        // A copy: co_return of a member would move it away.
        QList<FileSource> chosen = next;
        co_return chosen;
    }
    void clearTemporaryFiles() override {}

    QList<FileSource> next;
};

} // namespace wendrift::test
