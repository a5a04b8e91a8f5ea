/*
 * Answers what a table asks that needs no record, such as headers and column count, and works out
 * which rows can stay put when a list is reordered, so that a model moves as few as it can.
 */
#include "shared/table/record_table_model.h"

#include "localization/app_localizations.h"

#include <algorithm>

RecordTableModelBase::RecordTableModelBase(QList<QString> headerKeys, QObject *parent)
    : QAbstractTableModel(parent), m_headerKeys(std::move(headerKeys))
{
}

int RecordTableModelBase::columnCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent has no columns.
    return parent.isValid() ? 0 : int(m_headerKeys.size());
}

QVariant RecordTableModelBase::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headerKeys.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString &key = m_headerKeys.at(section);
    // An empty key means a column without a caption, so nothing is looked up.
    return key.isEmpty() ? QString() : l10n::tr(key);
}

void RecordTableModelBase::emitRowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

QList<bool> RecordTableModelBase::rowsInOrder(const QList<int> &places)
{
    QList<bool> stays(places.size(), false);
    int last = -1;
    bool ordered = true;
    for (const int place : places) {
        if (place < 0)
            continue;
        // Places 0, -1, 2 count as in order: rows 0 and 2 stay.
        ordered = ordered && place > last;
        last = place;
    }
    // A search that narrows or widens the list keeps the order of its rows.
    if (ordered) {
        for (qsizetype row = 0; row < places.size(); ++row)
            stays[row] = places.at(row) >= 0;
        return stays;
    }
    // The longest increasing run by patience: ends[k] is the row ending the
    // best run of k + 1 rows found so far, before[row] the row ahead of it.
    QList<int> ends;
    QList<int> before(places.size(), -1);
    for (int row = 0; row < places.size(); ++row) {
        const int place = places.at(row);
        if (place < 0)
            continue;
        // With places 2, 0, 1, row 1 takes the slot of row 0 and row 2 extends it; walking back
        // from row 2 keeps rows 1 and 2.
        const auto end = std::lower_bound(ends.begin(), ends.end(), place,
                                          [&places](int endRow, int wanted) { return places.at(endRow) < wanted; });
        before[row] = end == ends.begin() ? -1 : *(end - 1);
        if (end == ends.end())
            ends.append(row);
        else
            *end = row;
    }
    for (int row = ends.isEmpty() ? -1 : ends.last(); row >= 0; row = before.at(row))
        stays[row] = true;
    return stays;
}
