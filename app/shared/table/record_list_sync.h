#pragma once

#include "shared/table/record_table_model.h"

#include <QSet>

// Brings the model's list to `records` row by row: rows whose key is gone are
// removed, new keys inserted where they stand and changed records updated in
// place, so a filter or a reload never resets the view. Only a record that
// changed its place is removed and inserted again.
template<typename Record>
void syncRecords(RecordTableModel<Record> &model, const QList<Record> &records,
                 const typename RecordTableModel<Record>::KeyOf &keyOf)
{
    QSet<QString> wanted;
    for (const Record &record : records)
        wanted.insert(keyOf(record));
    for (int row = model.rowCount() - 1; row >= 0; --row) {
        const QString key = keyOf(model.record(row));
        if (!wanted.contains(key))
            model.removeRecord(key);
    }
    for (int i = 0; i < records.size(); ++i) {
        const Record &record = records.at(i);
        const QString key = keyOf(record);
        if (i < model.rowCount() && keyOf(model.record(i)) == key) {
            if (!(model.record(i) == record))
                model.updateRecord(record);
            continue;
        }
        model.removeRecord(key);
        model.insertRecord(record, i);
    }
}
