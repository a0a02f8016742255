#pragma once

#include <QCoreApplication>

namespace wendrift::cli {

// The translation context of everything the command line says: Cli::tr("…").
class Cli {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

} // namespace wendrift::cli
