#pragma once

#include "transfer/transfer_item.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

namespace wendrift {
class FileTransferService;
}

namespace wendrift::cli {

class Console;

// Where one transfer stands, as the progress line shows it.
struct ProgressSnapshot {
    bool started = false; // a file is under way or done; before that the peer is deciding
    QString fileName;     // the file under way, or the last one
    double fileFraction = 0;
    QString speed;      // of the file under way
    QString eta;        // of the file under way
    int fileNumber = 0; // 1-based
    int fileCount = 0;
    qint64 doneBytes = 0;
    qint64 totalBytes = 0;
};

// Reads the records of one transfer, in file order. Reading refreshes their speed trackers.
ProgressSnapshot snapshotOf(const QList<TransferItemPtr> &items);

// "[#######.............]" with width cells between the brackets.
QString progressBar(double fraction, int width);

// One line of at most width columns: the file, its percentage, speed and time left, and how
// far the whole transfer is. A bar is drawn when there is room and a terminal to redraw on.
QString formatProgressLine(const ProgressSnapshot &snapshot, int width, bool withBar);

// A file that arrived: "✓ name  size", and "→ saved path" for a received one.
QString formatCompletedFile(const TransferItem &item);

struct TransferSummary {
    bool ok = false; // every file completed
    QString text;
};

// How a whole transfer went, for the line printed at its end: the counts and sizes when
// every file arrived, else the reason the user is given, with what did arrive.
TransferSummary summarize(const QList<TransferItemPtr> &items, TransferDirection direction,
                          const QString &peerName);

// Follows the records of one transfer while it runs: a live line on a terminal, a plain line
// every few seconds otherwise, and one lasting line for each file as it arrives. Each line
// starts with the label, which tells apart the transfers of one run.
class ProgressPrinter : public QObject {
    Q_OBJECT
public:
    ProgressPrinter(FileTransferService &transfers, Console &console, QString label = {},
                    QObject *parent = nullptr);

    void track(const QList<TransferItemPtr> &items);
    // Reports the files that arrived since the last notification and clears the live line.
    void stop();

private:
    void reportCompleted();
    void showProgress();

    Console &m_console;
    const QString m_label;
    QList<TransferItemPtr> m_items;
    qsizetype m_nextToReport = 0;
    QTimer m_timer;
    QString m_lastLine;
};

} // namespace wendrift::cli
