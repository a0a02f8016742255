// Two processes writing the transfer history of one preference file at once, as an app and a
// CLI receiver beside it do. Without arguments it starts two copies of itself as writers and
// then checks the file: every record each wrote must be there. Each writer puts its records in
// one at a time, through the same locked read-modify-write the transfer service uses (with a
// limit high enough that none is cut), and prints the time per write; one writer alone on a
// fresh file first is the baseline.
//
//   wendrift-bench-history [--writes 1000] [--dir /tmp/wendrift-bench]
#include "platform/json_preference_store.h"
#include "settings/settings_service.h"
#include "transfer/transfer_history.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include <cstdio>

using namespace wendrift;

namespace {

QString recordText(const QString &writer, int i) {
    const TransferItem record({
        .id = QStringLiteral("%1-%2").arg(writer).arg(i),
        .fileName = QStringLiteral("file-%1.bin").arg(i),
        .fileSize = 1,
        .direction = TransferDirection::receiving,
        .peerName = writer,
        .peerIp = QStringLiteral("127.0.0.1"),
        .status = TransferStatus::completed,
    });
    return QString::fromUtf8(QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact));
}

int runWriter(const QString &file, const QString &writer, int writes) {
    QElapsedTimer clock;
    clock.start();
    {
        JsonPreferenceStore store(file);
        for (int i = 0; i < writes; ++i) {
            const QStringList text{recordText(writer, i)};
            const int limit = 4 * writes;
            store.updateTextList(PreferenceKeys::transferHistory,
                                 [text, limit](const QStringList &stored) {
                                     return history::normalized(text + stored, limit);
                                 });
            // Lets a write that found the lock busy retry.
            QCoreApplication::processEvents();
        }
    } // the store writes what is still queued as it goes
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::printf("writer %s: %d writes in %.2f s, %.2f ms per write\n", qPrintable(writer), writes,
                seconds, seconds * 1000 / writes);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // Lines in the order they happen, between this process and the writers it starts.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList arguments = app.arguments();
    const auto option = [&](const QString &name, const QString &fallback) {
        const qsizetype at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
    };
    const int writes = option(QStringLiteral("--writes"), QStringLiteral("1000")).toInt();
    if (arguments.contains(QStringLiteral("--writer")))
        return runWriter(option(QStringLiteral("--file"), {}),
                         option(QStringLiteral("--writer"), {}), writes);

    const QString dir = option(QStringLiteral("--dir"), QStringLiteral("/tmp/wendrift-bench")) +
                        QStringLiteral("/history");
    // Runs the writers at once on a fresh file; answers the seconds and the records stored.
    const auto run = [&](const QStringList &names) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("/preferences.json");
        QElapsedTimer clock;
        clock.start();
        QList<QProcess *> writers;
        for (const QString &name : names) {
            auto *writer = new QProcess(&app);
            writer->setProcessChannelMode(QProcess::ForwardedChannels);
            writer->start(app.applicationFilePath(),
                          {QStringLiteral("--writer"), name, QStringLiteral("--file"), file,
                           QStringLiteral("--writes"), QString::number(writes)});
            writers.append(writer);
        }
        for (QProcess *writer : std::as_const(writers))
            writer->waitForFinished(-1);
        const double seconds = clock.nsecsElapsed() / 1e9;
        QSet<QString> ids;
        const JsonPreferenceStore store(file);
        for (const QString &text :
             store.textList(PreferenceKeys::transferHistory).value_or(QStringList()))
            ids.insert(QJsonDocument::fromJson(text.toUtf8())
                           .object()
                           .value(QStringLiteral("id"))
                           .toString());
        return std::pair{seconds, ids.size()};
    };

    std::printf("baseline, one writer alone:\n");
    const auto [alone, aloneStored] = run({QStringLiteral("solo")});
    std::printf("two writers at once:\n");
    const auto [both, stored] = run({QStringLiteral("A"), QStringLiteral("B")});
    const int expected = 2 * writes;
    std::printf("records stored: %lld of %d (%s); alone: %lld of %d\n", qlonglong(stored), expected,
                stored == expected ? "none lost" : "RECORDS LOST", qlonglong(aloneStored), writes);
    std::printf("time per write, two at once / alone: %.2f\n",
                (both / expected) / (alone / writes));
    return stored == expected && aloneStored == writes ? 0 : 1;
}
