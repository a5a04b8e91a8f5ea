#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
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
    // Which of the rows with a new place (-1: none) keep their place: the
    // longest run of them, in row order, whose new places are in order too.
    // The others have to move.
    static QList<bool> rowsInOrder(const QList<int> &places);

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
// are told apart by a key, unique in the list; every change touches only its
// own rows, so views keep their selection and scroll position and never see
// a reset for a change of rows. A key's row is looked up in a key index kept
// with the records.
template<typename Record>
class RecordTableModel : public RecordTableModelBase {
public:
    using Column = RecordColumn<Record>;
    using KeyOf = std::function<QString(const Record &)>;

    RecordTableModel(QList<Column> columns, KeyOf keyOf, QObject *parent = nullptr)
        : RecordTableModelBase(headerKeysOf(columns), parent), m_columns(std::move(columns)), m_keyOf(std::move(keyOf))
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : shownCount(); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= shownCount() || index.column() >= m_columns.size())
            return {};
        const Record &record = at(index.row());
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

    // The rows as the views see them, also from a slot of replaceRecords'
    // signals (a copy is made then).
    const QList<Record> &records() const
    {
        if (!m_rest)
            return m_records;
        m_midway = m_records;
        m_midway.append(QList<Record>(m_rest->cbegin() + m_restFrom, m_rest->cend()));
        return m_midway;
    }
    const Record &record(int row) const { return at(row); }
    // The row of `key`, looked for from `from` on.
    std::optional<int> rowOf(const QString &key, int from = 0) const
    {
        from = std::max(0, from);
        if (m_rest)
            return scanFor(key, from);
        const QHash<QString, int> &rows = keyRows();
        const auto found = rows.constFind(key);
        if (found == rows.cend())
            return std::nullopt;
        if (*found >= from)
            return *found;
        // Only a list given to setRecords may repeat a key further down.
        return m_repeats ? scanFor(key, from) : std::nullopt;
    }

    // Replaces the whole list: the one change that resets the model.
    void setRecords(QList<Record> records)
    {
        beginResetModel();
        m_records = std::move(records);
        m_indexed = false;
        endResetModel();
    }

    // Brings the list to `records` in passes linear in the rows (rows that
    // change order add a search of n log n): rows whose key went are
    // removed, then new keys inserted where they stand and changed rows
    // updated, each run of neighbouring rows with one signal. Views see no
    // reset, so what they placed on the rows that stay is kept. A row that
    // changes place is removed where it was and inserted where it goes. A
    // key given twice is shown once, at its first place.
    void replaceRecords(const QList<Record> &records) { replaceRecords(records, std::equal_to<Record>()); }

    // As above; a row that stays takes the new record where `same(shown,
    // given)` is false, for records whose == leaves out members they show.
    template<typename Same>
    void replaceRecords(const QList<Record> &records, Same same)
    {
        // Its own list (records() given back) is what it shows already.
        if (&records == &m_records)
            return;
        const int oldCount = int(m_records.size());
        const int givenCount = int(records.size());
        // The old row of each given record (-1 for a new key, kRepeat for a
        // key given before) and the new place of each old row (-1: gone).
        const QHash<QString, int> &oldRows = keyRows();
        QList<int> fromOld(givenCount, -1);
        QList<int> placeOf(oldCount, -1);
        QHash<QString, int> newRows;
        newRows.reserve(givenCount);
        for (int given = 0; given < givenCount; ++given) {
            QString key = m_keyOf(records.at(given));
            if (newRows.contains(key)) {
                fromOld[given] = kRepeat;
                continue;
            }
            if (const auto old = oldRows.constFind(key); old != oldRows.cend()) {
                fromOld[given] = *old;
                placeOf[*old] = given;
            }
            newRows.insert(std::move(key), int(newRows.size()));
        }
        const QList<bool> stays = rowsInOrder(placeOf);
        const auto staysFrom = [&](int given) { return fromOld.at(given) >= 0 && stays.at(fromOld.at(given)); };

        // Two passes, the rows that go and then the rows that come, so a key
        // is never listed twice. Each builds the rows anew in m_records while
        // the rows not reached yet are read from `rest`, so every signal finds
        // the list it describes.
        QList<Record> rest = std::move(m_records);
        m_records = QList<Record>();
        m_records.reserve(newRows.size());
        m_rest = &rest;
        m_restFrom = 0;
        for (int row = 0; row < oldCount;) {
            if (stays.at(row)) {
                m_records.append(std::move(rest[row]));
                m_restFrom = ++row;
                continue;
            }
            int end = row;
            while (end < oldCount && !stays.at(end))
                ++end;
            const int first = int(m_records.size());
            beginRemoveRows({}, first, first + end - row - 1);
            m_restFrom = row = end;
            endRemoveRows();
        }

        rest = std::move(m_records);
        m_records = QList<Record>();
        m_records.reserve(newRows.size());
        m_restFrom = 0;
        // The first row of the run of changed rows not told yet.
        int changedFrom = -1;
        const auto tellChanged = [&] {
            if (changedFrom < 0)
                return;
            emit dataChanged(index(changedFrom, 0), index(int(m_records.size()) - 1, columnCount() - 1));
            changedFrom = -1;
        };
        int kept = 0;
        for (int given = 0; given < givenCount;) {
            if (staysFrom(given)) {
                // The next row that stayed is this record's own.
                const Record &now = records.at(given++);
                if (same(rest.at(kept), now)) {
                    tellChanged();
                    m_records.append(std::move(rest[kept]));
                } else {
                    if (changedFrom < 0)
                        changedFrom = int(m_records.size());
                    m_records.append(now);
                }
                m_restFrom = ++kept;
                continue;
            }
            tellChanged();
            int end = given;
            int added = 0;
            for (; end < givenCount && !staysFrom(end); ++end)
                added += fromOld.at(end) == kRepeat ? 0 : 1;
            if (added > 0) {
                const int first = int(m_records.size());
                beginInsertRows({}, first, first + added - 1);
                for (; given < end; ++given) {
                    if (fromOld.at(given) != kRepeat)
                        m_records.append(records.at(given));
                }
                endInsertRows();
            }
            given = end;
        }
        tellChanged();
        m_rest = nullptr;
        m_midway = {};
        m_rowOfKey = std::move(newRows);
        m_indexed = true;
        m_repeats = false;
    }

    // Inserts at `row` (appends when out of range). A record whose key is
    // already listed updates that row instead, so keys stay unique.
    void insertRecord(const Record &record, int row = -1)
    {
        const QString key = m_keyOf(record);
        if (const std::optional<int> listed = rowOf(key)) {
            replaceAt(*listed, record);
            return;
        }
        if (row < 0 || row > m_records.size())
            row = int(m_records.size());
        beginInsertRows({}, row, row);
        m_records.insert(row, record);
        // An append keeps the index; an insertion above moves the rows below.
        if (row == m_records.size() - 1)
            m_rowOfKey.insert(key, row);
        else
            m_indexed = false;
        endInsertRows();
    }

    // Replaces the record with the same key in place; false when none is listed.
    bool updateRecord(const Record &record)
    {
        const std::optional<int> row = rowOf(m_keyOf(record));
        if (!row)
            return false;
        replaceAt(*row, record);
        return true;
    }

    // False when no record has the key.
    bool removeRecord(const QString &key)
    {
        const std::optional<int> row = rowOf(key);
        if (!row)
            return false;
        beginRemoveRows({}, *row, *row);
        m_records.removeAt(*row);
        if (*row == m_records.size() && !m_repeats)
            m_rowOfKey.remove(key);
        else
            m_indexed = false;
        endRemoveRows();
        return true;
    }

private:
    static constexpr int kRepeat = -2;

    int shownCount() const { return int(m_records.size() + (m_rest ? m_rest->size() - m_restFrom : 0)); }
    const Record &at(int row) const
    {
        return row < m_records.size() ? m_records.at(row) : m_rest->at(m_restFrom + row - m_records.size());
    }

    void replaceAt(int row, const Record &record)
    {
        m_records[row] = record;
        emitRowChanged(row);
    }

    std::optional<int> scanFor(const QString &key, int from) const
    {
        for (int row = from; row < shownCount(); ++row) {
            if (m_keyOf(at(row)) == key)
                return row;
        }
        return std::nullopt;
    }

    // The row of each key, built again after a change that moved rows.
    const QHash<QString, int> &keyRows() const
    {
        if (m_indexed)
            return m_rowOfKey;
        m_rowOfKey.clear();
        m_rowOfKey.reserve(m_records.size());
        m_repeats = false;
        // From the bottom up, so a repeated key ends at its first row.
        for (int row = int(m_records.size()) - 1; row >= 0; --row) {
            const qsizetype before = m_rowOfKey.size();
            m_rowOfKey.insert(m_keyOf(m_records.at(row)), row);
            m_repeats = m_repeats || m_rowOfKey.size() == before;
        }
        m_indexed = true;
        return m_rowOfKey;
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
    mutable QHash<QString, int> m_rowOfKey;
    mutable bool m_indexed = false;
    // The list repeats a key (setRecords takes it as given).
    mutable bool m_repeats = false;
    // While replaceRecords runs: the old rows not reached yet, from
    // m_restFrom on, shown below m_records.
    QList<Record> *m_rest = nullptr;
    int m_restFrom = 0;
    mutable QList<Record> m_midway;
};
