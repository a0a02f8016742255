/*
 * Keeps the chosen files as rows and the selection as a separate list of row keys. Row numbers
 * shift when a row goes but keys do not, so a selection survives removals around it. Taps,
 * select-all and the removal of the selection go through setSelection, which tells views about the
 * rows whose state flipped; replace and removeRow edit the key list themselves. Every selected key
 * belongs to a listed row, and both of those keep it so.
 */
#include "models/file_list_model.h"

#include "support/format.h"

#include <QSet>

namespace wendrift {

FileListModel::FileListModel(QObject *parent) : QAbstractListModel(parent) {}

int FileListModel::rowCount(const QModelIndex &parent) const {
    // A valid parent is itself a row, and the rows of a flat list have no children.
    return parent.isValid() ? 0 : count();
}

QVariant FileListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.file.name;
    case SizeLabelRole:
        return formatBytes(row.file.size);
    case SelectedRole:
        return isSelected(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> FileListModel::roleNames() const {
    return {{NameRole, "name"}, {SizeLabelRole, "sizeLabel"}, {SelectedRole, "selected"}};
}

QString FileListModel::countText() const {
    return tr("%n file(s)", nullptr, count());
}

QString FileListModel::selectionText() const {
    if (m_selection.isEmpty())
        return {};
    return tr("· %n selected", nullptr, int(m_selection.size()));
}

QList<FileSource> FileListModel::files() const {
    QList<FileSource> files;
    files.reserve(m_rows.size());
    for (const Row &row : m_rows)
        files.append(row.file);
    return files;
}

void FileListModel::replace(const QList<FileSource> &files) {
    // Both facts are read before the reset wipes them, so that the signals afterwards go out only
    // for what really changed.
    const bool hadSelection = !m_selection.isEmpty();
    const int countBefore = count();
    beginResetModel();
    m_rows.clear();
    m_selection.clear();
    // The key counter runs on across a replace, so a new row does not get the key of an earlier
    // one.
    for (const FileSource &file : files)
        m_rows.append(Row{m_nextKey++, file});
    endResetModel();
    if (count() != countBefore)
        emit countChanged();
    if (hadSelection)
        emit selectionChanged();
}

void FileListModel::appendNew(const QList<FileSource> &files) {
    const QList<FileSource> added = newFiles(this->files(), files);
    if (added.isEmpty())
        return;
    // The last row is inclusive: 3 rows and 2 added files give rows 3 to 4. The early return above
    // keeps an empty batch from announcing a range that ends before it starts.
    beginInsertRows({}, count(), count() + int(added.size()) - 1);
    for (const FileSource &file : std::as_const(added))
        m_rows.append(Row{m_nextKey++, file});
    endInsertRows();
    emit countChanged();
}

void FileListModel::tap(int row, bool modified) {
    if (row < 0 || row >= count())
        return;
    const quint64 key = m_rows[row].key;
    QList<quint64> next = m_selection;
    if (modified) {
        // removeOne reports whether the key was there, so one call both tests for the key and
        // takes it out.
        if (!next.removeOne(key))
            next.append(key);
    } else if (next == QList<quint64>{key}) {
        next.clear();
    } else {
        // With keys 4 and 7 selected, a plain tap on row 4 leaves {4}; a second one finds exactly
        // {4} and clears it.
        next = {key};
    }
    setSelection(next);
}

void FileListModel::selectAll() {
    QList<quint64> all;
    for (const Row &row : std::as_const(m_rows))
        all.append(row.key);
    setSelection(all);
}

void FileListModel::removeRow(int row) {
    if (row < 0 || row >= count())
        return;
    // Read before the row goes, as the selection is updated after the removal.
    const quint64 key = m_rows[row].key;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    emit countChanged();
    if (m_selection.removeOne(key))
        emit selectionChanged();
}

QString FileListModel::removeSelected() {
    const qsizetype removed = m_selection.size();
    if (removed == 0)
        return {};
    const QSet<quint64> selected(m_selection.begin(), m_selection.end());
    // Cleared while the rows still exist, so the selection signals refer to valid rows; the loop
    // works from the copy above.
    setSelection({});
    // From the end, so the rows still to be removed keep their numbers.
    for (int row = count() - 1; row >= 0; --row) {
        if (!selected.contains(m_rows[row].key))
            continue;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
    emit countChanged();
    return tr("%n file(s) removed", nullptr, int(removed));
}

// The lists are compared with their order, the rows by membership. Going from {2, 1} to {1, 2}
// therefore emits selectionChanged but no dataChanged.
void FileListModel::setSelection(QList<quint64> keys) {
    if (keys == m_selection)
        return;
    const QSet<quint64> before(m_selection.begin(), m_selection.end());
    const QSet<quint64> after(keys.begin(), keys.end());
    m_selection = std::move(keys);
    for (int row = 0; row < count(); ++row) {
        const quint64 key = m_rows[row].key;
        if (before.contains(key) != after.contains(key))
            emit dataChanged(index(row), index(row), {SelectedRole});
    }
    emit selectionChanged();
}

} // namespace wendrift
