#pragma once

#include "transfer/transfer_item.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace wendrift {

class FileTransferService;

// The transfer records one list shows, as rows for a view: the coordinator's records that
// pass the filter, in the coordinator's order (newest first). It follows the coordinator's
// notifications row by row — a running transfer updates its own row, a new one inserts a
// row, an ended one that no longer passes is removed — so a view keeps each card with its
// transfer. A change of status or error shows at once; the progress, speed and time left
// of a row in progress show every 300 ms, also when the record does not change (speed and
// time left move with the clock). That is steadier to read than every notification of the
// coordinator (up to ten a second), and each one would redraw the window.
//
// A row also says how its status shows, in two looks: the transfer card's (a word, an icon
// and a tone) and the history's status chip (a shorter word and a tone). They differ only
// for a running transfer: "In progress" in the accent tone on the card, "Active" in the
// brand tone on the chip.
class TransferListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Offered by the screen controllers")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        FileNameRole,
        FileSizeRole,
        FileSizeLabelRole,
        TransferredLabelRole,
        ReceivingRole,
        PeerNameRole,
        StatusRole,
        ProgressRole,
        SpeedLabelRole,
        EtaLabelRole,
        ErrorMessageRole,
        SavePathRole,
        StatusLabelRole,
        StatusIconRole,
        StatusToneRole,
        ChipLabelRole,
        ChipToneRole,
    };

    // The status of a row as QML compares it.
    enum Status {
        Pending = int(TransferStatus::pending),
        InProgress = int(TransferStatus::inProgress),
        Completed = int(TransferStatus::completed),
        Failed = int(TransferStatus::failed),
        Cancelled = int(TransferStatus::cancelled),
    };
    Q_ENUM(Status)

    // Which of the theme's colours a status is drawn in; QML's ToneColor gives the
    // colour of the theme in force.
    enum Tone { NeutralTone, BrandTone, AccentTone, SuccessTone, DangerTone, WarningTone };
    Q_ENUM(Tone)

    struct Filter {
        std::function<bool(const TransferItem &)> passes;
        // For a filter of given identifiers, how many: a record that passed keeps passing for
        // as long as it is a row, and once all of them are rows no other record can pass. So
        // a notification need not ask about every record again (a request may hold 100,000
        // files, beside as many in the history).
        std::optional<qsizetype> idCount;
    };
    // The transfers with these identifiers.
    static Filter withIds(const QStringList &ids);

    static constexpr int refreshIntervalMs = 300;

    TransferListModel(FileTransferService &transfers, Filter filter, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    QList<TransferItemPtr> items() const;
    // How the list's transfers ended, said in one go to a screen reader: the title and the
    // count given, then the first reason a file did not arrive, if one did not.
    QString outcome(const QString &title, const QString &count) const;
    // Replaces the filter and shows what passes it now.
    void setFilter(Filter filter);

signals:
    void countChanged();
    // The rows show the records as they are now: after each notification of the coordinator
    // and each refresh of the clock roles, once all the row signals it caused are out.
    void synced();

private:
    // What a row showed last, to tell which rows a notification changed.
    struct Shown {
        TransferStatus status;
        std::optional<QString> errorMessage;
        bool operator==(const Shown &) const = default;
    };
    struct Row {
        TransferItemPtr item;
        Shown shown;
    };

    // How a status shows, as the roles above name it.
    struct StatusLook {
        const char *label;
        const char *icon;
        Tone tone;
        const char *chipLabel;
        Tone chipTone;
    };

    static StatusLook lookOf(TransferStatus status);
    static QString statusIconOf(const TransferItem &item);
    static Shown shownOf(const TransferItem &item);
    QList<TransferItemPtr> passing() const;
    void sync();
    bool sameItems(const QList<TransferItemPtr> &items) const;
    void removeRowsNotIn(const QList<TransferItemPtr> &items);
    void insertRowsFrom(const QList<TransferItemPtr> &items);
    void updateShown();
    void refreshClockRoles();
    void updateRefreshTimer();

    QPointer<FileTransferService> m_transfers;
    Filter m_filter;
    // Whether the rows passed the filter in force, for a filter of given identifiers.
    bool m_rowsPass = false;
    QList<Row> m_rows;
    QTimer m_refresh;
};

} // namespace wendrift
