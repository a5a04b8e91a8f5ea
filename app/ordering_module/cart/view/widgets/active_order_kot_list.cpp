/*
 * Turns a placed order into a read-only list of widgets, with a parallel list of the texts shown.
 * setOrder clears the earlier content, writes the caption, then walks the tickets in order, adding
 * for each its own caption, its items and its deals. The tiles are gathered in one list and go
 * into a single group container at the end. Each shown line is also added to m_texts at the point
 * where its widget is made, so a new kind of line has to be added in both places.
 */
#include "ordering_module/cart/view/widgets/active_order_kot_list.h"

#include "localization/app_keys.h"
#include "ordering_module/cart/view/widgets/cart_line_dialogs.h"
#include "ordering_module/cart/view/widgets/cart_row_widgets.h"
#include "core/utils/currency_formatter.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *quantityBox(qint64 quantity, QWidget *parent)
{
    auto *box = new QLabel(QString::number(quantity), parent);
    box->setAlignment(Qt::AlignCenter);
    box->setProperty("role", "quantityBox");
    return box;
}

// An order whose method id is not 2 is captioned by its order id. With method id 2 the table is
// named, along with the guest count when the seat number is below 1, or with the seat otherwise:
// seat 0 and 4 persons gives table and 4, seat 3 gives table and 3.
QString orderCaption(const orders::ActiveOrderModel &order)
{
    const orders::OrderDetailsModel &d = order.orderDetails;
    if (d.deliveryMethodId != 2)
        return l10n::fillTokens(l10n::tr("order_detail_order_id_caption"), {{"{id}", order.orderId}});
    if (d.seatNo < 1)
        return l10n::fillTokens(l10n::tr("order_detail_table_no_persons_caption"),
                                {{"{table}", d.tableNo}, {"{count}", QString::number(d.noOfPerson)}});
    return l10n::fillTokens(l10n::tr("order_detail_table_no_seat_caption"),
                            {{"{table}", d.tableNo}, {"{seat}", QString::number(d.seatNo)}});
}

}   // namespace

std::pair<QString, QString> splitDetailRow(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return {text, QString()};
    // Everything after the first colon is joined again, so "Time: 10:30" gives "Time: " and
    // "10:30". The label always ends in a colon and one space, whatever spacing the text had.
    return {parts.first().trimmed() + QStringLiteral(": "), parts.mid(1).join(QLatin1Char(':')).trimmed()};
}

ActiveOrderKotList::ActiveOrderKotList(QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("activeOrderKotList"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);
}

void ActiveOrderKotList::setOrder(const std::optional<orders::ActiveOrderModel> &order)
{
    // Clearing comes before the early return, so passing no order, or one without tickets, leaves
    // the widget, the caption and the texts empty.
    clearCartLayout(m_column);
    m_caption.clear();
    m_texts.clear();
    if (!order || order->kotList.isEmpty())
        return;
    m_caption = orderCaption(*order);
    auto *chip = new QLabel(m_caption, this);
    chip->setObjectName(QStringLiteral("placedOrderCaption"));
    m_column->addWidget(chip, 0, Qt::AlignHCenter);

    const QColor red = theme::color(theme::kFailureRed);
    QList<QWidget *> children;
    for (const orders::OrderKotModel &kot : order->kotList) {
        // Captions and tiles are made without a parent and are handed over in `children` at the
        // end, so an early return inside this loop would leak them.
        auto *kotCaption = new QLabel(l10n::fillTokens(l10n::tr("order_detail_kot"), {{"{id}", kot.kotId}}));
        kotCaption->setProperty("role", "kotCaption");
        children << kotCaption;
        m_texts << kotCaption->text();
        for (const orders::OrderItemModel &item : kot.itemList) {
            auto *tile = new QWidget;
            auto *column = new QVBoxLayout(tile);
            column->setContentsMargins(0, 0, 0, 0);
            const QString amount = CurrencyFormatter::toCurrency(item.subTotal);
            column->addWidget(new CartItemRow(item.orderItemName, quantityBox(item.quantity, nullptr), amount, tile));
            m_texts << item.orderItemName + QLatin1Char('|') + QString::number(item.quantity) + QLatin1Char('|')
                           + amount;
            // Details come in a fixed order: note, size, weight, then customizations and
            // preferences. Empty ones are left out, and a weight is shown only along with its
            // unit.
            QList<CartDetailRow *> rows;
            if (!item.itemNotes.isEmpty())
                rows << new CartDetailRow(l10n::tr("menu_screen_notes_label"), item.itemNotes);
            if (!item.orderSize.isEmpty())
                rows << new CartDetailRow(l10n::tr("menu_screen_variant_label"), item.orderSize);
            if (!item.weight.isEmpty() && !item.unit.isEmpty())
                rows << new CartDetailRow(l10n::tr("menu_screen_weight_label"),
                                          item.weight + QLatin1Char(' ') + item.unit);
            for (const QString &text : item.formattedCustomizations() + item.formattedPreferences()) {
                const auto [label, value] = splitDetailRow(text);
                rows << new CartDetailRow(label, value);
            }
            for (CartDetailRow *row : rows)
                m_texts << row->text();
            // The box is added even when `rows` is empty, so each item tile has the same two
            // parts.
            column->addWidget(new CartDetailsBox(rows, tile));
            children << tile;
        }
        // Deals follow the items of their own ticket. They are laid out here by hand because the
        // name column also holds an info button and the item count.
        for (const orders::OrderDealModel &deal : kot.deals) {
            auto *tile = new QWidget;
            auto *row = new QHBoxLayout(tile);
            row->setContentsMargins(0, 2, 0, 2);
            auto *left = new QVBoxLayout;
            auto *nameRow = new QHBoxLayout;
            auto *name = new QLabel(deal.orderDealName, tile);
            name->setWordWrap(true);
            nameRow->addWidget(name, 1);
            auto *info = new QToolButton(tile);
            info->setObjectName(QStringLiteral("dealInfoButton"));
            info->setText(QStringLiteral("i"));
            info->setAutoRaise(true);
            // The click comes long after this loop, when the order passed in may be gone, so the
            // button keeps its own copy of the deal.
            const orders::OrderDealModel shown = deal;
            connect(info, &QToolButton::clicked, tile, [tile, shown] { DealInfoDialog::show(tile, shown); });
            nameRow->addWidget(info);
            left->addLayout(nameRow);
            const qsizetype n = deal.items.size();
            if (n > 0) {
                // One item takes the singular text and two or more the plural; a deal without
                // items shows no count at all.
                auto *count = new QLabel(
                    l10n::fillTokens(l10n::tr(n >= 2 ? "order_detail_items_in_deal" : "order_detail_item_in_deal"),
                                     {{"{count}", QString::number(n)}}),
                    tile);
                count->setProperty("role", "dealCount");
                left->addWidget(count);
            }
            // Name, quantity and price share the width 7 : 5 : 4.
            row->addLayout(left, 7);
            row->addWidget(quantityBox(deal.orderDealQty, tile), 5, Qt::AlignCenter);
            const QString amount = CurrencyFormatter::toCurrency(deal.subTotal);
            auto *price = new QLabel(amount, tile);
            price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            price->setWordWrap(true);
            row->addWidget(price, 4);
            m_texts << deal.orderDealName + QLatin1Char('|') + QString::number(deal.orderDealQty) + QLatin1Char('|')
                           + amount;
            children << tile;
        }
    }
    m_column->addWidget(new CartGroupContainer(red, red, QStringLiteral("Active"), children, this));
}
