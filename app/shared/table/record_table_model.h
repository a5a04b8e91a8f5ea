#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

// The parts of a record list that do not depend on the record type: the
// translated column headers, the column count and the extra roles.
class RecordTableModelBase : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        // What a column sorts by (a proxy's sort role); the display text
        // where the column gives none.
        SortRole = Qt::UserRole + 1,
    };

    int columnCount(const QModelIndex &parent = {}) const override;
    // Headers are looked up when asked, so a language change needs only a
    // headerDataChanged from the owner.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    RecordTableModelBase(QList<QString> headerKeys, QObject *parent);
    void emitRowChanged(int row);

private:
    QList<QString> m_headerKeys;
};

// One column of a record list: its header's translation key and how a record
// reads in it. Only `text` is required.
template<typename Record>
struct RecordColumn {
    QString headerKey;
    std::function<QString(const Record &)> text;
    std::function<QVariant(const Record &)> sortValue = {};
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Any other role (colours, icons, tool tips, ...); an invalid QVariant
    // where the column has nothing for it.
    std::function<QVariant(const Record &, int role)> roleData = {};
};

// A list of records of one type shown through a table of columns. Records
// are told apart by a key; every change touches only its own row, so views
// keep their selection and scroll position and never see a reset for a
// single change.
template<typename Record>
class RecordTableModel : public RecordTableModelBase {
public:
    using Column = RecordColumn<Record>;
    using KeyOf = std::function<QString(const Record &)>;

    RecordTableModel(QList<Column> columns, KeyOf keyOf, QObject *parent = nullptr)
        : RecordTableModelBase(headerKeysOf(columns), parent), m_columns(std::move(columns)), m_keyOf(std::move(keyOf))
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= m_records.size() || index.column() >= m_columns.size())
            return {};
        const Record &record = m_records.at(index.row());
        const Column &column = m_columns.at(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return column.text(record);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(column.alignment);
        case SortRole:
            return column.sortValue ? column.sortValue(record) : QVariant(column.text(record));
        default:
            return column.roleData ? column.roleData(record, role) : QVariant();
        }
    }

    const QList<Record> &records() const { return m_records; }
    const Record &record(int row) const { return m_records.at(row); }
    // The row of `key`, looked for from `from` on.
    std::optional<int> rowOf(const QString &key, int from = 0) const
    {
        for (int row = std::max(0, from); row < m_records.size(); ++row) {
            if (m_keyOf(m_records.at(row)) == key)
                return row;
        }
        return std::nullopt;
    }

    // Replaces the whole list: the one change that resets the model.
    void setRecords(QList<Record> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }

    // Brings the list to `records` row by row: rows whose key went are
    // removed, new keys inserted where they stand, changed rows updated. Views
    // see no reset, so what they placed on the other rows stays.
    void replaceRecords(const QList<Record> &records)
    {
        QSet<QString> kept;
        for (const Record &record : records)
            kept.insert(m_keyOf(record));
        QSet<QString> listed;
        for (int row = int(m_records.size()) - 1; row >= 0; --row) {
            QString key = m_keyOf(m_records.at(row));
            if (!kept.contains(key))
                dropRow(row);
            else
                listed.insert(std::move(key));
        }
        for (int row = 0; row < records.size(); ++row) {
            const Record &record = records.at(row);
            const QString key = m_keyOf(record);
            // Rows before `row` already match, so a listed key is at `row` or
            // below; a key not listed is a new row.
            const std::optional<int> at = listed.contains(key) ? rowOf(key, row) : std::nullopt;
            if (at == row) {
                if (!(m_records.at(row) == record)) {
                    m_records[row] = record;
                    emitRowChanged(row);
                }
                continue;
            }
            if (at)
                dropRow(*at);
            else
                listed.insert(key);
            beginInsertRows({}, row, row);
            m_records.insert(row, record);
            endInsertRows();
        }
    }

    // Inserts at `row` (appends when out of range). A record whose key is
    // already listed updates that row instead, so keys stay unique.
    void insertRecord(const Record &record, int row = -1)
    {
        if (updateRecord(record))
            return;
        if (row < 0 || row > m_records.size())
            row = int(m_records.size());
        beginInsertRows({}, row, row);
        m_records.insert(row, record);
        endInsertRows();
    }

    // Replaces the record with the same key in place; false when none is listed.
    bool updateRecord(const Record &record)
    {
        const std::optional<int> row = rowOf(m_keyOf(record));
        if (!row)
            return false;
        m_records[*row] = record;
        emitRowChanged(*row);
        return true;
    }

    // False when no record has the key.
    bool removeRecord(const QString &key)
    {
        const std::optional<int> row = rowOf(key);
        if (!row)
            return false;
        dropRow(*row);
        return true;
    }

private:
    void dropRow(int row)
    {
        beginRemoveRows({}, row, row);
        m_records.removeAt(row);
        endRemoveRows();
    }

    static QList<QString> headerKeysOf(const QList<Column> &columns)
    {
        QList<QString> keys;
        for (const Column &column : columns)
            keys << column.headerKey;
        return keys;
    }

    QList<Column> m_columns;
    KeyOf m_keyOf;
    QList<Record> m_records;
};
