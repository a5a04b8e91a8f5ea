/*
 * Shows the board tabs and the order-type filter as a view of one OrderBoardState. A tab click or
 * a filter choice is written to that state, and the state's changed signal runs update(), which
 * reads the selection, counts and filter back into the widgets. Tabs are matched to boards by
 * position alone, so both directions rely on the same index.
 */
#include "ordering_module/ordering/view/widgets/active_orders/order_header.h"

#include "localization/app_localizations.h"
#include "ordering_module/ordering/controller/order_board_state.h"
#include "shared/theme/app_style.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace ordering {

// With the label "Active" and a count of 3, a phone shows "Active" and other layouts "Active (3)".
QString orderTabText(const QString &label, int count, bool phone)
{
    return phone ? label : label + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

QList<OrderType> orderFilterTypes(bool hideHomeDelivery)
{
    QList<OrderType> types{OrderType::all, OrderType::takeAway, OrderType::dineIn};
    if (!hideHomeDelivery)
        types.append(OrderType::homeDelivery);
    return types;
}

OrderHeader::OrderHeader(OrderBoardState &orders, bool phone, QWidget *parent)
    : QWidget(parent), m_orders(orders), m_phone(phone)
{
    setObjectName(QStringLiteral("orderHeader"));
    QBoxLayout *layout = phone ? static_cast<QBoxLayout *>(new QVBoxLayout(this)) : new QHBoxLayout(this);
    layout->setSpacing(12);
    auto *tabs = new QHBoxLayout;
    int index = 0;
    // The order of these keys fixes the indexes: 0 active, 1 past, 2 held. update() tests for 2,
    // so a reordering must change it too.
    for (const char *key : {"order_detail_active_orders", "order_detail_past_orders", "order_detail_hold_orders"}) {
        auto *tab = new QPushButton(this);
        tab->setObjectName(QString::fromLatin1(key));
        // The key stays with the button so that update() can translate the label afresh on each
        // run.
        tab->setProperty("labelKey", QString::fromLatin1(key));
        tab->setProperty("variant", "orderTab");
        connect(tab, &QPushButton::clicked, this, [this, index] { m_orders.setSelectedTabIndex(index); });
        tabs->addWidget(tab);
        m_tabs.append(tab);
        ++index;
    }
    tabs->addStretch(1);
    layout->addLayout(tabs, 3);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(l10n::tr("order_detail_order_type") + QLatin1Char(':'), this));
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("orderTypeFilter"));
    filterRow->addWidget(m_filter, 1);
    layout->addLayout(filterRow, 1);
    // The activated signal comes from a user's choice, not from setCurrentIndex(); m_filling
    // additionally keeps update()'s own changes from reaching the state.
    connect(m_filter, &QComboBox::activated, this, [this](int row) {
        if (!m_filling)
            m_orders.setOrderTypeFilter(OrderType(m_filter->itemData(row).toInt()));
    });
    connect(&orders, &OrderBoardState::changed, this, &OrderHeader::update);
    update();
}

// Hides QWidget::update(), so a plain update() in this class refreshes the contents instead of
// scheduling a repaint.
void OrderHeader::update()
{
    const int selected = m_orders.selectedTabIndex();
    for (int i = 0; i < m_tabs.size(); ++i) {
        QPushButton *tab = m_tabs.at(i);
        const QString label = l10n::tr(tab->property("labelKey").toString().toUtf8().constData());
        tab->setText(orderTabText(label, m_orders.getOrderCount(i), m_phone));
        AppStyle::setLook(tab, "selected", i == selected);
    }
    const bool hideHome = selected == 2;
    const QList<OrderType> types = orderFilterTypes(hideHome);
    OrderType current = m_orders.currentOrderTypeFilter();
    // Shown as all on the held board; the stored filter stays.
    if (hideHome && current == OrderType::homeDelivery)
        current = OrderType::all;
    m_filling = true;
    // Comparing counts is enough, as the list has either three types or the same three plus home
    // delivery. The first run finds an empty box and fills it; later runs rebuild it only when
    // entering or leaving the held board.
    if (m_filter->count() != types.size()) {
        m_filter->clear();
        for (OrderType type : types)
            m_filter->addItem(orderTypeLabel(type), int(type));
    }
    // Looked up by the stored type value, not by row; a type missing from the list gives -1, which
    // clears the selection.
    m_filter->setCurrentIndex(m_filter->findData(int(current)));
    m_filling = false;
}

}   // namespace ordering
