#pragma once

#include <QLocale>

namespace wendrift {

// Installs the messages of the locale's language (built into the program) and Qt's own
// translations where Debian ships them. English plural forms come from a catalogue of their
// own, so they are installed for every language first. Installing a right-to-left language
// turns the application's layout direction around. Call once, after the application object.
void installTranslations(const QLocale &locale = QLocale::system());

} // namespace wendrift
