/*
 * Turns the records of a transfer into text and keeps that text current on the console. snapshotOf
 * condenses the records into one snapshot, formatProgressLine fits it to a width, and summarize
 * words the outcome at the end. ProgressPrinter drives the first two from a timer, while the
 * service's change signal makes it print the files that have completed. Its owner calls track once
 * the records exist and stop when the transfer has ended, before printing a summary.
 */
#include "progress_printer.h"

#include "console.h"
#include "support/format.h"
#include "text.h"
#include "transfer/file_transfer_service.h"

#include <algorithm>
#include <cmath>

namespace wendrift::cli {

namespace {

// Cells between the brackets; with both brackets and the space after them the bar takes 15
// columns.
constexpr int barWidth = 12;
// Narrower than this, a file name says too little; the line gives up detail first.
constexpr int minNameWidth = 16;
constexpr int terminalRefreshMs = 200;
constexpr int plainRefreshMs = 2000;

// Rounds down, so 100% appears only when everything is there: 0.999 gives 99%.
QString percent(double fraction) {
    return QString::number(int(std::floor(std::clamp(fraction, 0.0, 1.0) * 100))) +
           QLatin1Char('%');
}

// The text cut to width characters, ending in "…" when something was cut.
QString elided(const QString &text, int width) {
    if (text.size() <= width)
        return text;
    // One column has no room for text and the ellipsis, so the text is just cut; a negative width
    // gives an empty string.
    if (width <= 1)
        return text.left(std::max(width, 0));
    QString cut = text.left(width - 1);
    // Avoids a gap before the ellipsis when the cut falls just after a word.
    while (cut.endsWith(QLatin1Char(' ')))
        cut.chop(1);
    return cut + QChar(0x2026);
}

} // namespace

ProgressSnapshot snapshotOf(const QList<TransferItemPtr> &items) {
    ProgressSnapshot snapshot;
    snapshot.fileCount = int(items.size());
    for (const TransferItemPtr &item : items) {
        snapshot.totalBytes += item->fileSize;
        snapshot.doneBytes += item->bytesTransferred;
        snapshot.started = snapshot.started || item->status != TransferStatus::pending;
    }
    if (items.isEmpty())
        return snapshot;

    // The file under way, else the next one to start, else the last one.
    const auto under = [&](TransferStatus status) {
        // Finds the first record with that status, so the earliest file in the list wins.
        return std::find_if(items.begin(), items.end(),
                            [&](const TransferItemPtr &item) { return item->status == status; });
    };
    auto current = under(TransferStatus::inProgress);
    if (current == items.end())
        current = under(TransferStatus::pending);
    if (current == items.end())
        current = items.end() - 1;

    TransferItem &item = **current;
    snapshot.fileNumber = int(current - items.begin()) + 1;
    snapshot.fileName = item.fileName;
    // An empty file has no bytes to measure by, so it jumps from 0 to 1 when it finishes.
    snapshot.fileFraction = item.fileSize > 0         ? item.progress()
                            : isFinished(item.status) ? 1.0
                                                      : 0.0;
    snapshot.speed = item.speedLabel();
    snapshot.eta = item.etaLabel();
    return snapshot;
}

QString progressBar(double fraction, int width) {
    // Rounds down like the percentage: 0.6 of 12 cells is 7.2, which draws 7 marks and 5 dots.
    const int filled = int(std::floor(std::clamp(fraction, 0.0, 1.0) * width));
    return QLatin1Char('[') + QString(filled, QLatin1Char('#')) +
           QString(width - filled, QLatin1Char('.')) + QLatin1Char(']');
}

QString formatProgressLine(const ProgressSnapshot &snapshot, int width, bool withBar) {
    if (!snapshot.started)
        return elided(Cli::tr("Waiting for the receiver to accept…"), width);

    // A transfer of empty files has a total of 0, which must not become the divisor.
    const QString overall = percent(
        snapshot.totalBytes > 0 ? double(snapshot.doneBytes) / double(snapshot.totalBytes) : 0.0);
    //: The progress line's figures: percent, speed, time left.
    const QString figures =
        Cli::tr("%1  %2  ETA %3").arg(percent(snapshot.fileFraction), snapshot.speed, snapshot.eta);
    const QString files = Cli::tr("file %1/%2").arg(snapshot.fileNumber).arg(snapshot.fileCount);
    const QString bar = progressBar(snapshot.fileFraction, barWidth) + QLatin1Char(' ');
    //: The progress line's whole transfer: "file 1/4, 77.16 MB of 405.79 MB (19%)".
    const QString full =
        figures + QStringLiteral("  |  ") +
        Cli::tr("%1, %2 of %3 (%4)")
            .arg(files, formatBytes(snapshot.doneBytes), formatBytes(snapshot.totalBytes), overall);
    const QString brief = figures + QStringLiteral("  |  %1 (%2)").arg(files, overall);

    // The first that leaves room for a readable file name, from the richest down.
    QStringList candidates;
    if (withBar)
        candidates << bar + full << bar + brief;
    candidates << full << brief;
    const QString name = printable(snapshot.fileName);
    for (const QString &rest : std::as_const(candidates)) {
        // The 2 is the gap between name and figures. With a width of 79 and a rest of 60 columns,
        // 17 are left, enough for any name; a name of 8 characters needs only 8.
        const int nameWidth = width - int(rest.size()) - 2;
        if (nameWidth >= std::min<int>(minNameWidth, name.size()))
            return elided(name, nameWidth) + QStringLiteral("  ") + rest;
    }
    // Nothing fitted: the name is held to its minimum so that some figures show, and the whole
    // line is then cut to the width.
    return elided(elided(name, minNameWidth) + QStringLiteral("  ") + brief, width);
}

QString formatCompletedFile(const TransferItem &item) {
    QString line =
        QStringLiteral("✓ %1  %2").arg(printable(item.fileName), formatBytes(item.fileSize));
    if (item.savePath)
        line += QStringLiteral("  → ") + printable(*item.savePath);
    return line;
}

TransferSummary summarize(const QList<TransferItemPtr> &items, TransferDirection direction,
                          const QString &peerName) {
    const bool sending = direction == TransferDirection::sending;
    qint64 bytes = 0;
    int completed = 0;
    const TransferItem *unfinished = nullptr;
    // The first record that did not complete supplies the reason; later ones do not change it.
    for (const TransferItemPtr &item : items) {
        if (item->status == TransferStatus::completed) {
            ++completed;
            bytes += item->fileSize;
        } else if (!unfinished) {
            unfinished = item.get();
        }
    }
    const QString peer = printable(peerName);
    if (!unfinished) {
        const QString text = sending
                                 ? Cli::tr("Sent %n file(s) (%1) to %2.", nullptr, completed)
                                 : Cli::tr("Received %n file(s) (%1) from %2.", nullptr, completed);
        // Both values go in with one call, so a "%1" inside the peer's name is not taken for a
        // placeholder.
        return {true, text.arg(formatBytes(bytes), peer)};
    }
    QString reason;
    if (unfinished->status == TransferStatus::cancelled)
        reason = sending ? Cli::tr("Send cancelled.") : Cli::tr("Receive cancelled.");
    else
        reason = unfinished->shownError().value_or(
            QCoreApplication::translate("TransferError", "Transfer failed. Please try again."));
    // The plural follows the number of all files, while %1 is the number that completed: "2 of 5
    // arrived."
    if (completed > 0)
        reason += QLatin1Char(' ') +
                  Cli::tr("%1 of %n arrived.", nullptr, int(items.size())).arg(completed);
    return {false, reason};
}

ProgressPrinter::ProgressPrinter(FileTransferService &transfers, Console &console, QString label,
                                 QObject *parent)
    : QObject(parent), m_console(console), m_label(std::move(label)) {
    m_timer.setInterval(console.isTerminal() ? terminalRefreshMs : plainRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &ProgressPrinter::showProgress);
    connect(&transfers, &FileTransferService::changed, this, &ProgressPrinter::reportCompleted);
}

void ProgressPrinter::track(const QList<TransferItemPtr> &items) {
    // The cursor and the last line belong to the previous list and start over with the new one.
    m_items = items;
    m_nextToReport = 0;
    m_lastLine.clear();
    m_timer.start();
    showProgress();
}

void ProgressPrinter::stop() {
    // The timer stops first because reportCompleted redraws the live line while it is active, and
    // that line is about to be cleared.
    m_timer.stop();
    reportCompleted();
    m_console.clearStatus();
    m_items.clear();
}

void ProgressPrinter::reportCompleted() {
    // Files end in their order, so each one is looked at once, however many there are. The
    // lines of the files that ended since the last report go out in one write.
    QStringList lines;
    for (; m_nextToReport < m_items.size(); ++m_nextToReport) {
        const TransferItem &item = *m_items[m_nextToReport];
        // The cursor waits at the first active record, so a file that ended behind it is printed
        // only after this one has ended too.
        if (item.isActive())
            break;
        // Files that ended in another way are passed over without a line; summarize gives the
        // reason.
        if (item.status == TransferStatus::completed)
            lines.append(m_label + formatCompletedFile(item));
    }
    if (lines.isEmpty())
        return;
    m_console.print(lines.join(QLatin1Char('\n')));
    // Brings the live line back below the lasting lines, without waiting for the next tick.
    if (m_timer.isActive() && m_console.isTerminal())
        showProgress();
}

void ProgressPrinter::showProgress() {
    if (m_items.isEmpty())
        return;
    // One column stays free and the label takes its share: a width of 80 and a label of 6 leave
    // 73.
    const QString line = m_label + formatProgressLine(snapshotOf(m_items),
                                                      m_console.width() - 1 - int(m_label.size()),
                                                      m_console.isTerminal());
    // A log gets a line only when there is news.
    if (!m_console.isTerminal() && line == m_lastLine)
        return;
    m_lastLine = line;
    m_console.status(line);
}

} // namespace wendrift::cli
