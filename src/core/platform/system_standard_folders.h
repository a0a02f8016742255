/*
 * Answers the user's folders from Qt's standard locations, looked up on each call.
 */
#pragma once

#include "platform/standard_folders.h"

namespace wendrift {

class SystemStandardFolders : public StandardFolders {
public:
    std::optional<QString> downloads() override;
    std::optional<QString> documents() override;
};

} // namespace wendrift
