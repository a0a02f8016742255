#pragma once

#include "platform/launchers.h"

#include <QStringList>

namespace wendrift::test {

// Keeps the paths it is asked to open instead of starting a program.
class RecordingOpener : public Opener {
public:
    bool open(const QString &path) override {
        opened.append(path);
        return true;
    }

    QStringList opened;
};

} // namespace wendrift::test
