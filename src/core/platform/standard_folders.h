#pragma once

#include <QString>

#include <optional>

namespace wendrift {

// The user's well-known folders, as the platform reports them.
class StandardFolders {
public:
    virtual ~StandardFolders() = default;

    virtual std::optional<QString> downloads() = 0;
    virtual std::optional<QString> documents() = 0;
};

} // namespace wendrift
