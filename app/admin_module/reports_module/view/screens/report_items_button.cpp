/*
 * Loads an order's items on a tap and then opens their dialog over the table. The shared
 * OrderItemDetail holds the loading state, and its change signal makes the table refresh its
 * buttons.
 */
#include "admin_module/reports_module/view/screens/report_items_button.h"

#include "admin_module/reports_module/controller/order_item_detail.h"
#include "admin_module/reports_module/view/widgets/item_detail_dialog.h"
#include "localization/app_localizations.h"

#include <QPointer>

namespace reports {

ReportItemsButton::ReportItemsButton(OrderItemDetail &items, ReportDataTable *table, QString labelKey)
    : QObject(table), m_items(items), m_table(table), m_labelKey(std::move(labelKey))
{
    connect(&m_items, &OrderItemDetail::changed, m_table, &ReportDataTable::refreshButtons);
}

QString ReportItemsButton::label() const
{
    return l10n::tr(m_labelKey);
}

bool ReportItemsButton::isSpinning(const QString &orderId) const
{
    return m_items.isLoading(orderId);
}

QCoro::Task<> ReportItemsButton::open(QString orderId)
{
    // A second tap on an order still loading is dropped.
    if (m_items.isLoading(orderId))
        co_return;
    // The table owns this object, so both may be destroyed during the await; what follows uses
    // these locals, not members.
    const QPointer<ReportDataTable> table(m_table);
    OrderItemDetail &items = m_items;
    auto loading = items.fetch(orderId);
    co_await std::move(loading);
    // The screen may have gone, or be covered by another one, meanwhile.
    if (!table || !table->isVisible())
        co_return;
    ItemDetailDialog::open(table, items);
}

}   // namespace reports
