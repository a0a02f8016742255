/*
 * Lists the transfer records that pass a filter, as rows that share ownership of the live records.
 * A notification from the service or a new filter runs sync, which asks passing() for the wanted
 * records, removes and inserts rows to match, and then signals the rows whose status or error
 * changed. Since data() reads the live record, each row remembers what was last announced, as
 * there is no older value to compare with. Progress and speed are announced by a timer that runs
 * while a listed transfer does.
 */
#include "models/transfer_list_model.h"

#include "transfer/file_transfer_service.h"

#include <QSet>

namespace wendrift {

// The count is taken from the set, so duplicates count once: a, a, b gives 2. passing() relies on
// that number to know when every identifier has its record. The set is captured by value because
// the filter outlives this call.
TransferListModel::Filter TransferListModel::withIds(const QStringList &ids) {
    const QSet<QString> set(ids.begin(), ids.end());
    return {[set](const TransferItem &item) { return set.contains(item.id); }, set.size()};
}

TransferListModel::TransferListModel(FileTransferService &transfers, Filter filter, QObject *parent)
    : QAbstractListModel(parent), m_transfers(&transfers), m_filter(std::move(filter)) {
    m_refresh.setInterval(refreshIntervalMs);
    connect(&m_refresh, &QTimer::timeout, this, &TransferListModel::refreshClockRoles);
    connect(&transfers, &FileTransferService::changed, this, &TransferListModel::sync);
    // Fills the list at once and starts the timer if a listed transfer is already running.
    sync();
}

int TransferListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TransferListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // This is the live record, so a view that reads between two notifications gets current values.
    TransferItem &item = *m_rows[index.row()].item;
    switch (role) {
    case Qt::DisplayRole:
    case FileNameRole:
        return item.fileName;
    case IdRole:
        return item.id;
    case FileSizeRole:
        return item.fileSize;
    case FileSizeLabelRole:
        return item.fileSizeLabel();
    case TransferredLabelRole:
        return item.transferredLabel();
    case ReceivingRole:
        return item.direction == TransferDirection::receiving;
    case PeerNameRole:
        return item.peerName;
    case StatusRole:
        return int(item.status);
    case ProgressRole:
        return item.progress();
    case SpeedLabelRole:
        return item.speedLabel();
    case EtaLabelRole:
        return item.etaLabel();
    case ErrorMessageRole:
        return item.shownError().value_or(QString());
    case SavePathRole:
        return item.savePath.value_or(QString());
    case StatusLabelRole:
        // The table holds untranslated source texts; they are translated on each read.
        return tr(lookOf(item.status).label);
    case StatusIconRole:
        return statusIconOf(item);
    case StatusToneRole:
        return lookOf(item.status).tone;
    case ChipLabelRole:
        return tr(lookOf(item.status).chipLabel);
    case ChipToneRole:
        return lookOf(item.status).chipTone;
    default:
        return {};
    }
}

QHash<int, QByteArray> TransferListModel::roleNames() const {
    return {
        {IdRole, "transferId"},
        {FileNameRole, "fileName"},
        {FileSizeRole, "fileSize"},
        {FileSizeLabelRole, "fileSizeLabel"},
        {TransferredLabelRole, "transferredLabel"},
        {ReceivingRole, "receiving"},
        {PeerNameRole, "peerName"},
        {StatusRole, "status"},
        {ProgressRole, "progress"},
        {SpeedLabelRole, "speedLabel"},
        {EtaLabelRole, "etaLabel"},
        {ErrorMessageRole, "errorMessage"},
        {SavePathRole, "savePath"},
        {StatusLabelRole, "statusLabel"},
        {StatusIconRole, "statusIcon"},
        {StatusToneRole, "statusTone"},
        {ChipLabelRole, "chipLabel"},
        {ChipToneRole, "chipTone"},
    };
}

QList<TransferItemPtr> TransferListModel::items() const {
    QList<TransferItemPtr> items;
    for (const Row &row : m_rows)
        items.append(row.item);
    return items;
}

// The first row that is not completed supplies the reason, and later ones are not mentioned. With
// a cancelled row that has no error, "Transfer Failed" and "2 of 3 files sent" become "Transfer
// Failed. 2 of 3 files sent. Cancelled".
QString TransferListModel::outcome(const QString &title, const QString &count) const {
    //: What a screen reader says of a finished transfer: "Transfer Complete. 3 of 3 files sent."
    QString text = tr("%1. %2.").arg(title, count);
    for (const Row &row : m_rows) {
        if (row.item->status != TransferStatus::completed) {
            const QString reason =
                row.item->shownError().value_or(tr(lookOf(row.item->status).label));
            return text + QLatin1Char(' ') + reason;
        }
    }
    return text;
}

void TransferListModel::setFilter(Filter filter) {
    m_filter = std::move(filter);
    // The present rows passed the old filter. Were this left set, passing() would keep them
    // without asking the new one.
    m_rowsPass = false;
    sync();
}

// QT_TR_NOOP only marks the texts for translation, so whoever shows them must call tr().
TransferListModel::StatusLook TransferListModel::lookOf(TransferStatus status) {
    switch (status) {
    case TransferStatus::pending:
        return {QT_TR_NOOP("Pending"), "hourglass_empty", NeutralTone, QT_TR_NOOP("Pending"),
                NeutralTone};
    case TransferStatus::inProgress:
        // There is no icon here because statusIconOf picks one by direction before it would read
        // this field.
        return {QT_TR_NOOP("In progress"), nullptr, AccentTone, QT_TR_NOOP("Active"), BrandTone};
    case TransferStatus::completed:
        return {QT_TR_NOOP("Completed"), "check_circle", SuccessTone, QT_TR_NOOP("Done"),
                SuccessTone};
    case TransferStatus::failed:
        return {QT_TR_NOOP("Failed"), "error", DangerTone, QT_TR_NOOP("Failed"), DangerTone};
    case TransferStatus::cancelled:
        return {QT_TR_NOOP("Cancelled"), "cancel", WarningTone, QT_TR_NOOP("Cancelled"),
                WarningTone};
    }
    return {};
}

// A running transfer shows its direction in place of a status icon.
QString TransferListModel::statusIconOf(const TransferItem &item) {
    if (item.status == TransferStatus::inProgress)
        return item.direction == TransferDirection::receiving ? QStringLiteral("download")
                                                              : QStringLiteral("upload");
    return QString::fromLatin1(lookOf(item.status).icon);
}

// Holds just what sync has to announce. Progress, transferred size, speed and time left are
// missing on purpose: refreshClockRoles announces those at its own pace.
TransferListModel::Shown TransferListModel::shownOf(const TransferItem &item) {
    return Shown{item.status, item.errorMessage};
}

// Returns the wanted records in the service's order. With a filter by identifiers, a record that
// has a row is recognised by its address and not tested again; a filter without a count is asked
// about every record each time, as its answer may change with the record. A filter without a
// function lets everything pass.
QList<TransferItemPtr> TransferListModel::passing() const {
    QList<TransferItemPtr> passing;
    if (!m_transfers)
        return passing;
    // A row holds its record, so no other record can have its address meanwhile.
    QSet<const TransferItem *> rows;
    if (m_rowsPass) {
        rows.reserve(m_rows.size());
        for (const Row &row : m_rows)
            rows.insert(row.item.get());
    }
    // As many rows as distinct identifiers means each has found its record, so no other record can
    // pass. With 3 identifiers, 3 rows and 500 records, the filter is not called at all; with 2
    // rows it is called for the other 498.
    const bool onlyRows = m_rowsPass && m_rows.size() == m_filter.idCount;
    const QList<TransferItemPtr> all = m_transfers->transfers();
    for (const TransferItemPtr &item : all) {
        if (rows.contains(item.get()) ||
            (!onlyRows && (!m_filter.passes || m_filter.passes(*item))))
            passing.append(item);
    }
    return passing;
}

// The coordinator only adds records at the front and removes them, so the rows that stay
// keep their order: removing the rows that went and inserting the ones that came is enough.
// Should the order ever change, the whole list is reset instead. Neighbouring rows that go,
// come or change together are told in one signal: a request of many files comes in one
// insertion, and its files that ended since the last notification in one change.
void TransferListModel::sync() {
    const QList<TransferItemPtr> next = passing();
    const int countBefore = count();
    // When only the contents of records changed, the sets needed for removal and insertion are not
    // built. Removal must come first, since insertRowsFrom expects every row left to be wanted.
    if (!sameItems(next)) {
        removeRowsNotIn(next);
        insertRowsFrom(next);
    }
    // Runs once the rows are in place, so the row numbers it signals are final. Rows just inserted
    // carry their current state and are not announced twice.
    updateShown();
    // Set only now, when the rows are known to come from the current filter, and only for a filter
    // by identifiers.
    m_rowsPass = m_filter.idCount.has_value();
    if (count() != countBefore)
        emit countChanged();
    updateRefreshTimer();
    // Sent last, when rows, count and timer agree, so a listener can read the whole model.
    emit synced();
}

bool TransferListModel::sameItems(const QList<TransferItemPtr> &items) const {
    // The sizes are compared first because std::equal reads one row for each item and would run
    // past a shorter row list. Records are compared by pointer, not by content.
    return items.size() == m_rows.size() &&
           std::equal(items.begin(), items.end(), m_rows.begin(),
                      [](const TransferItemPtr &item, const Row &row) { return item == row.item; });
}

void TransferListModel::removeRowsNotIn(const QList<TransferItemPtr> &items) {
    QSet<TransferItem *> wanted;
    wanted.reserve(items.size());
    for (const TransferItemPtr &item : items)
        wanted.insert(item.get());
    // Walks from the end and widens each hit into a run. With rows A to E and only A and E wanted,
    // D is met first, the run grows down to B, and rows 1 to 3 go in one signal.
    for (int last = int(m_rows.size()) - 1; last >= 0; --last) {
        if (wanted.contains(m_rows[last].item.get()))
            continue;
        int first = last;
        while (first > 0 && !wanted.contains(m_rows[first - 1].item.get()))
            --first;
        beginRemoveRows({}, first, last);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        // The loop's own step then goes on to the row before the run.
        last = first;
    }
}

// The rows left are in the order of `items`, unless the coordinator reordered its records.
void TransferListModel::insertRowsFrom(const QList<TransferItemPtr> &items) {
    // Holds the rows from before the insertions. Records added below need not join it, as the loop
    // steps past them.
    QSet<TransferItem *> present;
    present.reserve(m_rows.size());
    for (const Row &row : std::as_const(m_rows))
        present.insert(row.item.get());
    for (int row = 0; row < items.size(); ++row) {
        if (row < m_rows.size() && m_rows[row].item == items[row])
            continue;
        // The record has a row, but not at this place, so the order has changed and inserting it
        // would list it twice.
        if (present.contains(items[row].get())) {
            beginResetModel();
            m_rows.clear();
            for (const TransferItemPtr &each : items)
                m_rows.append(Row{each, shownOf(*each)});
            endResetModel();
            return;
        }
        // With wanted N1, N2, A, B and rows A, B, the run is rows 0 to 1; the loop then continues
        // at 2, where A already matches.
        int end = row + 1;
        while (end < items.size() && !present.contains(items[end].get()))
            ++end;
        QList<Row> added;
        added.reserve(end - row);
        for (int each = row; each < end; ++each)
            added.append(Row{items[each], shownOf(*items[each])});
        beginInsertRows({}, row, end - 1);
        // Opens the gap in one step, so the rows behind it shift once however many files came. The
        // blank rows are filled before endInsertRows lets views read them.
        m_rows.insert(row, end - row, Row{});
        std::move(added.begin(), added.end(), m_rows.begin() + row);
        endInsertRows();
        // The loop's increment brings this to the first item after the run.
        row = end - 1;
    }
}

void TransferListModel::updateShown() {
    int changedFrom = -1;
    // Goes one past the last row, where nothing counts as changed, to close a run that reaches the
    // end. If rows 2 to 4 of 5 changed, the signal for them is sent at row 5.
    for (int row = 0; row <= m_rows.size(); ++row) {
        bool changed = false;
        if (row < m_rows.size()) {
            Shown now = shownOf(*m_rows[row].item);
            changed = !(now == m_rows[row].shown);
            if (changed)
                m_rows[row].shown = std::move(now);
        }
        if (changed && changedFrom < 0) {
            changedFrom = row;
        } else if (!changed && changedFrom >= 0) {
            emit dataChanged(index(changedFrom), index(row - 1));
            changedFrom = -1;
        }
    }
}

void TransferListModel::refreshClockRoles() {
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].item->status == TransferStatus::inProgress)
            emit dataChanged(index(row), index(row),
                             {ProgressRole, TransferredLabelRole, SpeedLabelRole, EtaLabelRole});
    }
    // Also sent on a tick, so that listeners who derive totals from the rows keep up with progress
    // between the service's notifications.
    emit synced();
}

void TransferListModel::updateRefreshTimer() {
    const bool anyInProgress = std::any_of(m_rows.begin(), m_rows.end(), [](const Row &row) {
        return row.item->status == TransferStatus::inProgress;
    });
    // A running timer is left alone: starting it again would begin the interval anew, and
    // notifications that come faster than the interval would put off the refresh for as long as
    // they last.
    if (anyInProgress && !m_refresh.isActive())
        m_refresh.start();
    else if (!anyInProgress)
        m_refresh.stop();
}

} // namespace wendrift
