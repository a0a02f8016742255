#pragma once

#include "platform/standard_folders.h"

namespace wendrift::test {

// Downloads and Documents inside a folder of the test's own.
class FoldersIn : public StandardFolders {
public:
    explicit FoldersIn(QString root) : m_root(std::move(root)) {}
    std::optional<QString> downloads() override { return m_root + QStringLiteral("/Downloads"); }
    std::optional<QString> documents() override { return m_root + QStringLiteral("/Documents"); }

private:
    QString m_root;
};

} // namespace wendrift::test
