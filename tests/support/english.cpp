// Every test reads the texts as an English desktop shows them, whatever the machine's locale:
// the catalogues go in at start, as the programs install them, for English (United States).
#include "support/translations.h"

#include <QCoreApplication>

namespace {

void installEnglish() {
    wendrift::installTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installEnglish)
