#pragma once

#include "files/file_source.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace wendrift {

// The files chosen on the send screen, in order, and the rows the user has selected among
// them. Rows are told apart by a key given when a file is added, never by its path: the
// same file dropped twice is two rows, each selected on its own.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Offered by the send screen's controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)
    Q_PROPERTY(QString selectionText READ selectionText NOTIFY selectionChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, SizeLabelRole, SelectedRole };

    explicit FileListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    int selectedCount() const { return int(m_selection.size()); }
    // "1 file", "3 files"
    QString countText() const;
    // "· 2 selected"; empty without a selection.
    QString selectionText() const;

    QList<FileSource> files() const;
    // The list becomes exactly these files, with nothing selected.
    void replace(const QList<FileSource> &files);
    // Adds the files at the end, leaving out each whose path a file already in the list has
    // (files of the same batch are not compared with each other).
    void appendNew(const QList<FileSource> &files);

    // A tap on a row. A modified tap (Control or Meta held) adds the row to the selection or
    // takes it out; a plain tap selects the row alone, or empties the selection when the row
    // was the only one selected.
    Q_INVOKABLE void tap(int row, bool modified);
    Q_INVOKABLE void selectAll();
    // The row's own remove button: the other selected rows stay selected.
    Q_INVOKABLE void removeRow(int row);
    // Removes every selected row; answers the message for the user, "3 files removed", or
    // nothing when no row was selected.
    Q_INVOKABLE QString removeSelected();

signals:
    void countChanged();
    void selectionChanged();

private:
    struct Row {
        quint64 key;
        FileSource file;
    };

    bool isSelected(const Row &row) const { return m_selection.contains(row.key); }
    void setSelection(QList<quint64> keys);

    QList<Row> m_rows;
    // Keys of the selected rows, in the order they were selected.
    QList<quint64> m_selection;
    quint64 m_nextKey = 0;
};

} // namespace wendrift
