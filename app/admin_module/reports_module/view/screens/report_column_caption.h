#pragma once

// Table captions that carry the shop currency, which no translation key
// holds. Included by the report screens' .cpp files only.

#include "admin_module/reports_module/view/widgets/report_data_table.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"

#include <QHash>
#include <QIdentityProxyModel>
#include <QSortFilterProxyModel>
#include <QString>

namespace reports {

// The text of `key` and the shop currency in brackets: "Total Amount ($)".
inline QString currencyCaption(const char *key)
{
    return l10n::tr(key) + QStringLiteral(" (") + AppPref::getShopCurrency().value_or(QString()) + QLatin1Char(')');
}

// Sits between a report table's sorter and its records and answers the
// captions of the columns it was given; the other columns keep their keys'.
class ColumnCaptions : public QIdentityProxyModel {
public:
    static void apply(ReportDataTable *table, QHash<int, QString> captions)
    {
        auto *captioned = new ColumnCaptions(std::move(captions), table);
        captioned->setSourceModel(table->sorter()->sourceModel());
        table->sorter()->setSourceModel(captioned);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_captions.contains(section))
            return m_captions.value(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    ColumnCaptions(QHash<int, QString> captions, QObject *parent)
        : QIdentityProxyModel(parent), m_captions(std::move(captions))
    {
    }

    QHash<int, QString> m_captions;
};

}   // namespace reports
