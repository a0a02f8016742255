/*
 * Writes lines, errors and prompts as UTF-8, flushed at once, and on a terminal keeps one status
 * line that is redrawn in place. The other outputs erase that line first, so that no text lands
 * behind it. Console writes text as given; printable is a separate step for the caller.
 */
#include "console.h"

#include <QList>

#include <sys/ioctl.h>
#include <unistd.h>

namespace wendrift::cli {

namespace {

// Covers the C0 controls with ESC, DEL with the C1 controls, and the characters that reorder
// bidirectional text.
bool isUnsafe(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0);
    const bool bidiOverride = (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
    return control || bidiOverride;
}

} // namespace

QString printable(const QString &text) {
    QString safe;
    safe.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        safe += isUnsafe(c) ? QString(QChar(0xfffd)) : QString::fromUcs4(&c, 1);
    return safe;
}

Console::Console(std::FILE *out, std::FILE *err)
    : m_out(out), m_err(err), m_terminal(::isatty(::fileno(out)) == 1) {}

int Console::width() const {
    winsize size{};
    if (m_terminal && ::ioctl(::fileno(m_out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

void Console::print(const QString &line) {
    clearStatus();
    write(m_out, line + QLatin1Char('\n'));
}

void Console::error(const QString &line) {
    clearStatus();
    write(m_err, line + QLatin1Char('\n'));
}

void Console::prompt(const QString &text) {
    clearStatus();
    write(m_out, text);
}

void Console::status(const QString &line) {
    if (!m_terminal) {
        write(m_out, line + QLatin1Char('\n'));
        return;
    }
    write(m_out, QStringLiteral("\r\033[K") + line);
    m_statusShown = true;
}

void Console::clearStatus() {
    if (!m_statusShown)
        return;
    // Goes to m_out even before an error, because the status line was drawn there.
    write(m_out, QStringLiteral("\r\033[K"));
    m_statusShown = false;
}

void Console::write(std::FILE *stream, const QString &text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace wendrift::cli
