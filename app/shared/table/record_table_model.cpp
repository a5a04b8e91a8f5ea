#include "shared/table/record_table_model.h"

#include "localization/app_localizations.h"

RecordTableModelBase::RecordTableModelBase(QList<QString> headerKeys, QObject *parent)
    : QAbstractTableModel(parent), m_headerKeys(std::move(headerKeys))
{
}

int RecordTableModelBase::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headerKeys.size());
}

QVariant RecordTableModelBase::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headerKeys.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString &key = m_headerKeys.at(section);
    return key.isEmpty() ? QString() : l10n::tr(key);
}

void RecordTableModelBase::emitRowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}
