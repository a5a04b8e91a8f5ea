#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ordering {

// The merged tables of the table plan as the order screens need them. The
// table plan sits above the order store, so it implements this and
// registers it in its setup; without a table plan no table is merged.
class TableGroups {
public:
    virtual ~TableGroups() = default;

    // The tables merged with `tableNo`, itself included; empty when it is not merged.
    virtual QStringList tablesInMergedGroup(const QString &tableNo) const = 0;
    // "#4, #5" for a merged table; none for a table on its own.
    virtual std::optional<QString> mergedLabelFor(const QString &tableNo) const = 0;
    // Every merged group, each a list of table numbers.
    virtual QList<QStringList> mergedGroups() const = 0;
    // Splits the group holding the table, telling the other terminals.
    virtual void splitMergedGroup(const QString &tableNo) = 0;
};

}   // namespace ordering
