#pragma once

#include <QList>
#include <QString>

namespace wendrift {

// One finding of a device check, told as one plain sentence.
struct CheckLine {
    enum class Kind {
        fine,    // works as it should
        problem, // stops other devices from finding or reaching this one
        unknown  // could not be told from here
    };
    Kind kind = Kind::fine;
    QString text;

    bool operator==(const CheckLine &) const = default;
};

inline bool anyProblem(const QList<CheckLine> &lines) {
    for (const CheckLine &line : lines) {
        if (line.kind == CheckLine::Kind::problem)
            return true;
    }
    return false;
}

} // namespace wendrift
