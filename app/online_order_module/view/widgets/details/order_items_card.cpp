/*
 * Lays out the ordered items, then the deals, then the totals in one vertical column, all built
 * once in the constructor from the order it is given. The header, each item and each deal pass
 * through fourColumnRow, so their columns share the same proportions and line up. Notes, options
 * and the contents of a deal follow as smaller lines beneath their row. Nothing is refreshed
 * later: a changed order needs a new card.
 */
#include "online_order_module/view/widgets/details/order_items_card.h"

#include "core/utils/app_utils.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "online_order_module/view/widgets/details/order_details_rules.h"
#include "online_order_module/view/widgets/details/order_totals_section.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace onlineorder {

namespace {

// The shares of the four columns: name, quantity, price, amount.
constexpr int kNameShare = 6;
// With shares of 6, 2, 2 and 2 the name gets half of the width left after margins and gaps, and
// each other column a sixth.
constexpr int kColumnShare = 2;

QLabel *lineText(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Names and notes come with the order. Without this QLabel would guess the format and could
    // render a text that looks like HTML as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

QFrame *lineDivider(QWidget *parent)
{
    auto *divider = new QFrame(parent);
    divider->setProperty("role", QStringLiteral("divider"));
    return divider;
}

}   // namespace

OrderItemsCard::OrderItemsCard(const OrderDetailsModel &order, bool isMobile, QWidget *parent)
    : QFrame(parent), m_isMobile(isMobile)
{
    setObjectName(QStringLiteral("orderItemsCard"));
    setProperty("role", QStringLiteral("panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    addHeaderRow(column);
    // An empty list adds nothing, so an order of deals alone goes from the header straight to its
    // deals.
    if (!order.orderItemList.isEmpty())
        addItemsList(column, order.orderItemList);
    if (!order.orderDealList.isEmpty())
        addDealsList(column, order.orderDealList);
    column->addWidget(lineDivider(this));
    column->addWidget(new OrderTotalsSection(order, this));
}

// The arguments run amount, name, price, quantity, while the columns on screen run name, quantity,
// price, amount. All four are texts, so a swapped pair compiles without complaint; check the order
// at each call.
QWidget *OrderItemsCard::fourColumnRow(const QString &amount, const QString &name, const QString &price,
                                       const QString &quantity, bool isBoldName)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("lineRow"));
    auto *columns = new QHBoxLayout(row);
    columns->setContentsMargins(12, 6, 12, 2);
    columns->setSpacing(4);
    // The width class is fixed when the card is built, so the font does not follow a later resize
    // of the window.
    const double size = m_isMobile ? 13 : 14;
    const TextStyle plain = AppTextStyles::body(size);
    QLabel *nameLabel = lineText(name, isBoldName ? AppTextStyles::semiBold(size) : plain, row);
    nameLabel->setObjectName(QStringLiteral("lineName"));
    QLabel *quantityLabel = lineText(quantity, plain, row);
    quantityLabel->setObjectName(QStringLiteral("lineQuantity"));
    quantityLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLabel *priceLabel = lineText(price, plain, row);
    priceLabel->setObjectName(QStringLiteral("linePrice"));
    priceLabel->setAlignment(Qt::AlignCenter);
    QLabel *amountLabel = lineText(amount, plain, row);
    amountLabel->setObjectName(QStringLiteral("lineAmount"));
    amountLabel->setAlignment(Qt::AlignCenter);
    // The order of these calls is the order on screen, and the stretch factors set the widths.
    // Labels wrap, so a long name makes its row taller.
    columns->addWidget(nameLabel, kNameShare);
    columns->addWidget(quantityLabel, kColumnShare);
    columns->addWidget(priceLabel, kColumnShare);
    columns->addWidget(amountLabel, kColumnShare);
    return row;
}

void OrderItemsCard::addHeaderRow(QVBoxLayout *column)
{
    // The captions go through the same builder as the data, which keeps them above their columns.
    QWidget *header = fourColumnRow(l10n::tr("online_order_amount"), l10n::tr("online_order_items"),
                                    l10n::tr("online_order_price"), l10n::tr("online_order_qty"), true);
    // Replaces the "lineRow" name given by the builder, so that a search by name for the order's
    // lines does not find the header.
    header->setObjectName(QStringLiteral("itemsHeader"));
    header->setProperty("role", QStringLiteral("serviceBand"));
    // Asks Qt to paint the style sheet's background on this container.
    header->setAttribute(Qt::WA_StyledBackground);
    // Overrides the builder's 6 above and 2 below with an even 8, since no detail lines follow the
    // header.
    header->layout()->setContentsMargins(12, 8, 12, 8);
    column->addWidget(header);
}

void OrderItemsCard::addItemsList(QVBoxLayout *column, const QList<NewOrderItem> &items)
{
    const TextStyle grey = AppTextStyles::body(m_isMobile ? 12 : 13, theme::color(theme::kGrey500));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const NewOrderItem &item = items.at(i);
        // The divider stands between items only; the first one follows the header directly.
        if (i > 0)
            column->addWidget(lineDivider(this));
        // The amount is shown as the order states it, not worked out from price and quantity as it
        // is for deals.
        column->addWidget(fourColumnRow(AppUtils::formatPrice(item.amount), details::itemNameText(item),
                                        AppUtils::formatPrice(item.price), QString::number(item.quantity)));
        auto *extras = new QVBoxLayout;
        extras->setContentsMargins(12, 0, 12, 6);
        extras->setSpacing(2);
        if (!item.note.isEmpty())
            extras->addWidget(lineText(
                l10n::fillTokens(l10n::tr("online_order_item_note_line"), {{"{note}", item.note}}), grey, this));
        // An item can have both a note and options; the note then comes first.
        if (!item.combineList.isEmpty())
            for (const QString &line : item.formattedCombineList())
                extras->addWidget(lineText(line, AppTextStyles::body(m_isMobile ? 12 : 13), this));
        column->addLayout(extras);
    }
}

void OrderItemsCard::addDealsList(QVBoxLayout *column, const QList<NewOrderDeal> &deals)
{
    const TextStyle grey = AppTextStyles::body(m_isMobile ? 12 : 13, theme::color(theme::kGrey500));
    const TextStyle plain = AppTextStyles::body(m_isMobile ? 12 : 13);
    for (qsizetype i = 0; i < deals.size(); ++i) {
        const NewOrderDeal &deal = deals.at(i);
        // Unlike the items, the first deal has a divider too, which parts it from the last item or
        // the header.
        column->addWidget(lineDivider(this));
        // One unit price feeds both columns, so they agree: at 12.5 with quantity 2 the row shows
        // the price of 12.5 and an amount of 25.
        const double unit = details::dealUnitPrice(deal);
        column->addWidget(fourColumnRow(AppUtils::formatPrice(unit * deal.qty), deal.dealName,
                                        AppUtils::formatPrice(unit), QString::number(deal.qty), true));
        auto *lines = new QVBoxLayout;
        // The deal's items are indented under it.
        lines->setContentsMargins(28, 0, 12, 6);
        lines->setSpacing(2);
        for (qsizetype n = 0; n < deal.orderItemList.size(); ++n) {
            const NewOrderItem &item = deal.orderItemList.at(n);
            // The numbers start again at 1 within each deal. The bare name is used, because the
            // size has a line of its own below.
            lines->addWidget(lineText(QString::number(n + 1) + QStringLiteral(". ") + item.itemName, plain, this));
            if (!item.sizeName.isEmpty())
                lines->addWidget(
                    lineText(l10n::fillTokens(l10n::tr("online_order_variant_line"), {{"{variant}", item.sizeName}}),
                             grey, this));
            for (const QString &line : item.formattedCombineList())
                lines->addWidget(lineText(line, grey, this));
        }
        column->addLayout(lines);
    }
}

}   // namespace onlineorder
