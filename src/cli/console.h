#pragma once

#include <QString>

#include <cstdio>

namespace wendrift::cli {

// Text from a peer or the file system made safe for a terminal: control characters and
// bidirectional overrides, which could move the cursor or disguise a name, become U+FFFD.
QString printable(const QString &text);

// Where the tool writes: results to standard output, errors to standard error, and on a
// terminal one status line that is redrawn in place below the lasting lines.
class Console {
public:
    Console(std::FILE *out = stdout, std::FILE *err = stderr);

    bool isTerminal() const { return m_terminal; }
    // Columns of the terminal; 80 when unknown.
    int width() const;

    void print(const QString &line);
    void error(const QString &line);
    // Text without a line end, such as a question.
    void prompt(const QString &text);
    // On a terminal the status line is replaced; otherwise the line is printed.
    void status(const QString &line);
    void clearStatus();

private:
    void write(std::FILE *stream, const QString &text);

    std::FILE *m_out;
    std::FILE *m_err;
    bool m_terminal;
    bool m_statusShown = false;
};

} // namespace wendrift::cli
