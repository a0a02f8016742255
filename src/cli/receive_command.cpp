/*
 * Runs the receiving side as a small state machine driven by signals. run() starts the host,
 * connects the handlers and then sleeps until done is emitted. A request goes from onRequest to an
 * answer, given at once or through ask() and onLine, then to onTransferIds, which starts the
 * progress lines, and ends in onFinished, which frees the place for the next one. m_current marks
 * that place as taken. An interrupt only sets m_stopping and declines or cancels what is under
 * way, so the exit then comes through onFinished as well.
 */
#include "receive_command.h"

#include "console.h"
#include "exit_code.h"
#include "host.h"
#include "identity/identity.h"
#include "line_reader.h"
#include "progress_printer.h"
#include "signal_watcher.h"
#include "support/format.h"
#include "text.h"
#include "transfer/free_space.h"

#include <QCoroSignal>
#include <QHash>
#include <QObject>

#include <algorithm>
#include <optional>

#include <unistd.h>

namespace wendrift::cli {

namespace {

// Answers piped in ahead of their questions are kept up to this many.
constexpr qsizetype maxQueuedAnswers = 100;

QString fileCountTitle(qsizetype count) {
    return count == 1 ? Cli::tr("Incoming File")
                      : Cli::tr("Incoming Files (%n)", nullptr, int(count));
}

QString describeSender(const IncomingRequest &request) {
    return QStringLiteral("%1 (%2, %3)")
        .arg(printable(request.senderName), deviceCode(request.peerIp), printable(request.peerIp));
}

} // namespace

// The receive command's state: the request being answered or received, if any.
class ReceiveCommand : public QObject {
    Q_OBJECT
public:
    ReceiveCommand(Host &host, Console &console, SignalWatcher &interrupts, ReceiveOptions options,
                   bool inputIsTerminal);

    QCoro::Task<int> run();

signals:
    // Wakes run(), which returns the code. Only stop() emits it, and only once.
    void done(int exitCode);

private:
    void onRequest(const IncomingRequestPtr &request);
    void ask();
    void answer(bool accept);
    void onLine(const QString &line);
    void onInputClosed();
    void onSignal();
    void onTransferIds(const QStringList &ids);
    void onFinished();
    void stop(int exitCode);

    Host &m_host;
    Console &m_console;
    SignalWatcher &m_interrupts;
    const ReceiveOptions m_options;
    // Absent: no terminal to ask on, so every request is declined.
    const std::optional<AnswerMode> m_mode;
    const bool m_inputIsTerminal;

    // Created in run() only when the mode is to ask; null in the other modes, so only ask() may
    // rely on it.
    LineReader *m_input = nullptr;
    QStringList m_queuedAnswers; // lines piped in before their question
    // Set by onRequest and cleared by onFinished; while it is set, other requests are turned away.
    IncomingRequestPtr m_current;
    // True from the prompt until an answer is given or the sender leaves; only then does a line
    // count as an answer.
    bool m_asking = false;
    // The records of the current request, in the order of the reported ids.
    QList<TransferItemPtr> m_items;
    ProgressPrinter m_printer;
    // Set by the first interrupt or by stop(); from then on new requests are rejected without a
    // message.
    bool m_stopping = false;
    bool m_done = false;
};

QStringList describeRequest(const IncomingRequest &request, const QString &freeSpaceWarning,
                            int maxFiles) {
    const qsizetype count = request.files.size();
    QStringList lines{fileCountTitle(count), Cli::tr("  From: %1").arg(describeSender(request)),
                      Cli::tr("  Total: %n file(s)  ·  %1", nullptr, int(count))
                          .arg(formatBytes(request.totalSize()))};
    // first() must not be asked for more than the list holds, hence the smaller of the two. With
    // 25 files and a limit of 20, 20 are listed and the next line counts 5 more.
    for (const FileEntry &file : request.files.first(std::min<qsizetype>(count, maxFiles)))
        lines.append(
            QStringLiteral("    %1  %2").arg(printable(file.name), formatBytes(file.size)));
    if (const qsizetype more = count - maxFiles; more > 0)
        lines.append(Cli::tr("    … and %n more file(s)", nullptr, int(more)));
    if (!freeSpaceWarning.isEmpty())
        lines.append(QStringLiteral("  ") + freeSpaceWarning);
    return lines;
}

QString requestQuestion(const IncomingRequest &request) {
    return request.files.size() == 1 ? Cli::tr("Do you want to receive this file?")
                                     : Cli::tr("Do you want to receive these files?");
}

bool isAcceptedFrom(const QStringList &devices, const IncomingRequest &request) {
    // An entry starting with "#" is compared as a device code and nothing else. Others match the
    // name in any case or the id exactly; a request without an id cannot match by id.
    return std::any_of(devices.cbegin(), devices.cend(), [&](const QString &device) {
        if (device.startsWith(QLatin1Char('#')))
            return device == deviceCode(request.peerIp);
        return device.compare(request.senderName, Qt::CaseInsensitive) == 0 ||
               (!request.deviceId.isEmpty() && device == request.deviceId);
    });
}

bool isYes(const QString &answer) {
    const QString text = answer.trimmed();
    // The English answers count in every language, beside the language's own.
    //: The short and the long "yes" to the question "[y/N]", as the user types them.
    const QStringList yes{QStringLiteral("y"), QStringLiteral("yes"), Cli::tr("y"), Cli::tr("yes")};
    return std::any_of(yes.cbegin(), yes.cend(), [&](const QString &word) {
        return text.compare(word, Qt::CaseInsensitive) == 0;
    });
}

ReceiveCommand::ReceiveCommand(Host &host, Console &console, SignalWatcher &interrupts,
                               ReceiveOptions options, bool inputIsTerminal)
    : m_host(host), m_console(console), m_interrupts(interrupts), m_options(std::move(options)),
      m_mode(m_options.mode    ? m_options.mode
             : inputIsTerminal ? std::optional(AnswerMode::ask)
                               : std::nullopt),
      m_inputIsTerminal(inputIsTerminal), m_printer(host.transfers(), console) {}

QCoro::Task<int> ReceiveCommand::run() {
    co_await m_host.start();
    FileTransferService &transfers = m_host.transfers();
    connect(&transfers, &FileTransferService::incomingRequest, this, &ReceiveCommand::onRequest);
    connect(&m_interrupts, &SignalWatcher::received, this, &ReceiveCommand::onSignal);
    // In the other modes standard input is left unread.
    if (m_mode == AnswerMode::ask) {
        m_input = new LineReader(STDIN_FILENO, this);
        connect(m_input, &LineReader::line, this, &ReceiveCommand::onLine);
        connect(m_input, &LineReader::closed, this, &ReceiveCommand::onInputClosed);
    }
    // Comes after the connections, so a request that this brings in finds its handler.
    m_host.discovery().setReceivingMode(true);

    const DeviceInfo self = m_host.self();
    m_console.print(Cli::tr("Receiving as %1 (%2) on %3:%4, saving into %5. Ctrl-C stops.")
                        .arg(printable(self.name), deviceCode(self.ip), self.ip)
                        .arg(transfers.serverPort())
                        .arg(printable(m_host.settings().effectiveSaveDirectory())));
    if (!m_host.hasNetwork())
        m_console.error(
            Cli::tr("wendrift-cli: no usable network: other devices cannot discover this "
                    "one, only send to its address"));
    if (!m_mode)
        m_console.error(
            Cli::tr("wendrift-cli: no terminal to ask on, so requests of devices that are "
                    "not trusted will be declined; use --accept-all, --decline-all, "
                    "--accept-from or --ask"));

    // Keep any co_await from coming between the connections above and this wait: a done emitted
    // earlier would be missed and the command would not end.
    const int exitCode = co_await qCoro(this, &ReceiveCommand::done);
    m_host.discovery().setReceivingMode(false);
    co_return exitCode;
}

void ReceiveCommand::onRequest(const IncomingRequestPtr &request) {
    if (m_stopping) {
        request->reject();
        return;
    }
    // Only one request is handled at a time; the place is freed in onFinished, not when the answer
    // is given.
    if (m_current) {
        m_console.print(Cli::tr("Declined a request from %1: another request is under way.")
                            .arg(describeSender(*request)));
        request->reject();
        return;
    }
    m_current = request;
    m_items.clear();
    connect(request.get(), &IncomingRequest::transferIdsReported, this,
            &ReceiveCommand::onTransferIds);
    connect(request.get(), &IncomingRequest::finished, this, &ReceiveCommand::onFinished);
    connect(request.get(), &IncomingRequest::gone, this, [this] {
        // Only an open question needs closing here. m_current stays set until onFinished clears
        // it.
        if (!m_asking)
            return;
        m_asking = false;
        m_console.print(QString());
        m_console.print(Cli::tr("The sender left before an answer."));
    });

    const QString freeSpace =
        freeSpaceWarningFor(m_host.settings().effectiveSaveDirectory(), request->totalSize());
    for (const QString &line : describeRequest(*request, freeSpace))
        m_console.print(line);
    if (request->decision())
        return; // the sender has already gone
    // The order of these cases is the order of precedence. A device named in acceptFrom is
    // accepted even when all others are to be declined, and declineAll comes before the automatic
    // acceptance of a trusted device.
    if (isAcceptedFrom(m_options.acceptFrom, *request)) {
        answer(true);
    } else if (m_options.mode == AnswerMode::acceptAll) {
        answer(true);
    } else if (m_options.mode == AnswerMode::declineAll) {
        answer(false);
    } else if (request->autoAccepted) {
        // The service accepts it as this returns.
        m_console.print(Cli::tr("Accepted automatically: the device is trusted."));
    } else if (!m_mode) {
        m_console.error(Cli::tr("No terminal to ask on."));
        answer(false);
    } else {
        ask();
    }
}

void ReceiveCommand::ask() {
    //: %1 is the question; y and N are the answers "yes" and "no" in the language.
    m_console.prompt(Cli::tr("%1 [y/N] ").arg(requestQuestion(*m_current)));
    // Must be set before the calls below: onLine would put the line back in the queue, and
    // onInputClosed would return without answering.
    m_asking = true;
    // Queued lines come before the check for closed input, so "y" and "n" piped in together still
    // answer two requests after the pipe has closed.
    if (!m_queuedAnswers.isEmpty()) {
        onLine(m_queuedAnswers.takeFirst());
    } else if (m_input->isClosed()) {
        onInputClosed();
    }
}

void ReceiveCommand::answer(bool accept) {
    // Cleared before the request is told, so that a signal it emits in response does not find a
    // question still open.
    m_asking = false;
    m_console.print(accept ? Cli::tr("Accepted.") : Cli::tr("Declined."));
    if (accept)
        m_current->accept();
    else
        m_current->decline();
}

void ReceiveCommand::onLine(const QString &line) {
    // With no question open, a piped line is queued for ask(), which takes the oldest first; once
    // the queue is full, further lines are dropped.
    if (!m_asking) {
        // On a terminal a line typed ahead of a question is not an answer to it.
        if (!m_inputIsTerminal && m_queuedAnswers.size() < maxQueuedAnswers)
            m_queuedAnswers.append(line);
        return;
    }
    // Piped answers are not echoed, so the question's line is ended here.
    if (!m_inputIsTerminal)
        m_console.print(QString());
    answer(isYes(line));
}

void ReceiveCommand::onInputClosed() {
    // Input that closes between questions needs nothing here, as ask() checks for it at the next
    // one.
    if (!m_asking)
        return;
    m_console.print(QString());
    m_console.error(Cli::tr("Standard input is closed, so there is no answer."));
    answer(false);
}

void ReceiveCommand::onSignal() {
    // Further interrupts change nothing while the first one is being carried out.
    if (m_stopping)
        return;
    m_stopping = true;
    if (!m_current) {
        // No request is open, so nothing would call onFinished and the command ends here. With
        // once, ending before any request counts as a failure.
        stop(m_options.once ? exitFailed : exitOk);
        return;
    }
    // Declines an unanswered request but does not stop yet; onFinished does that, seeing
    // m_stopping.
    if (!m_current->decision()) {
        if (m_asking)
            m_console.print(QString());
        answer(false);
        return;
    }
    m_console.print(Cli::tr("Cancelling…"));
    m_host.transfers().cancelCurrentReceive();
}

void ReceiveCommand::onTransferIds(const QStringList &ids) {
    // Looking the ids up in a hash gives the records in the order of the ids, which the printer
    // takes as file order. An id without a record is left out.
    QHash<QString, TransferItemPtr> byId;
    for (const TransferItemPtr &item : m_host.transfers().transfers())
        byId.insert(item->id, item);
    for (const QString &id : ids) {
        if (const TransferItemPtr item = byId.value(id))
            m_items.append(item);
    }
    m_printer.track(m_items);
}

void ReceiveCommand::onFinished() {
    // Prints the last completed files and clears the live line before the summary is written.
    m_printer.stop();
    // Frees the place for the next request, while the local pointer keeps this one for the
    // summary.
    const IncomingRequestPtr request = std::exchange(m_current, nullptr);
    m_asking = false;
    bool ok = false;
    // A declined or undecided request gets no summary and leaves ok false, so with once it ends in
    // exitFailed.
    if (request->decision().value_or(false)) {
        const TransferSummary summary =
            summarize(m_items, TransferDirection::receiving, request->senderName);
        ok = summary.ok;
        if (ok)
            m_console.print(summary.text);
        else
            m_console.error(summary.text);
    }
    if (m_options.once || m_stopping)
        stop(ok ? exitOk : exitFailed);
}

void ReceiveCommand::stop(int exitCode) {
    m_stopping = true;
    // An interrupt and the end of a request can both lead here; only the first one's code counts.
    if (m_done)
        return;
    m_done = true;
    emit done(exitCode);
}

QCoro::Task<int> runReceive(Host &host, Console &console, SignalWatcher &interrupts,
                            ReceiveOptions options, bool inputIsTerminal) {
    // The command lives in this coroutine's frame, so its task is awaited here; handing the task
    // back instead would destroy the command while run() still uses it.
    ReceiveCommand command(host, console, interrupts, std::move(options), inputIsTerminal);
    co_return co_await command.run();
}

} // namespace wendrift::cli

#include "receive_command.moc"
