/*
 * Turns an order's totals into label-and-amount rows and shows them as a column of labels.
 * setOrder first merges the deal taxes, then has footerLines combine them with the amounts stored
 * on the order, and rebuilds the column when the resulting rows differ from those shown. Both
 * builders are static and touch no widget, so the rows can be computed without a footer on screen.
 * footerLines also reads the round-off preference, so the same order can give other rows once that
 * setting changes.
 */
#include "ordering_module/checkout/view/widgets/settle_footer_widget.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QList<orders::OrderTaxModel> SettleFooterWidget::calculateDealTaxes(const orders::ActiveOrderModel &order)
{
    // The two lists run in parallel: the position of a key in keys is the position of its line in
    // merged. Amounts of 5.00 and 2.50 under the same name and type end as one line of 7.50, in
    // first-seen order and with the percentage of the first one met.
    QList<orders::OrderTaxModel> merged;
    QStringList keys;
    for (const orders::OrderKotModel &kot : order.kotList) {
        for (const orders::OrderDealModel &deal : kot.deals) {
            for (const orders::OrderDealTaxModel &tax : deal.dealTaxes) {
                const QString key = tax.taxName + QLatin1Char('_') + tax.taxType;
                const qsizetype at = keys.indexOf(key);
                if (at >= 0) {
                    merged[at].taxAmount += tax.taxAmount;
                    continue;
                }
                orders::OrderTaxModel line;
                line.taxName = tax.taxName;
                line.taxAmount = tax.taxAmount;
                line.taxType = tax.taxType;
                line.taxPercentage = tax.taxPercentage;
                keys << key;
                merged << line;
            }
        }
    }
    return merged;
}

QList<SettleFooterLine> SettleFooterWidget::footerLines(const orders::ActiveOrderModel &order,
                                                        const QList<orders::OrderTaxModel> &dealTaxes,
                                                        const QString &serviceChargeLabel)
{
    const orders::OrderDetailsModel &h = order.orderDetails;
    QList<SettleFooterLine> lines;
    // Amounts of zero or less get no row, so a tax or charge that does not apply leaves no trace
    // in the footer.
    const auto add = [&lines](const QString &label, double amount) {
        if (amount > 0)
            lines.append({label, amount, false});
    };
    add(l10n::tr("Settle_print_sub_total"), h.subtotalAmount);
    for (const orders::OrderTaxModel &tax : order.taxList)
        add(tax.displayName(), tax.taxAmount);
    for (const orders::OrderTaxModel &tax : dealTaxes)
        add(tax.displayName(), tax.taxAmount);
    add(l10n::tr("Settle_print_discount"), h.discountedAmount);
    add(l10n::tr("Settle_print_online_discount") + QStringLiteral("(") + h.promoCode + QStringLiteral(") "),
        h.onlineDiscountAmount);
    add(l10n::tr("Settle_print_delivery_charges"), h.deliveryCharges);
    add(serviceChargeLabel, h.serviceCharge);
    add(h.extraChargeLabel, h.paymentCharges);
    const double rounded = AppUtils::getRoundOffValue(h.totalAmount);
    const QString grand = l10n::tr("end_day_reports_grand_total") + QLatin1Char(' ');
    if (AppPref::getIsRoundOff() && rounded != h.totalAmount) {
        add(l10n::tr("Settle_print_total"), h.totalAmount);
        // Appended directly because the difference may be negative, which add would drop. A total
        // of 100.40 rounded to 100 gives rows of 100.40, -0.40 and a grand total of 100.
        lines.append({l10n::tr("customization_settings_round_off"), rounded - h.totalAmount, false});
        if (rounded > 0)
            lines.append({grand, rounded, true});
    } else if (rounded > 0) {
        // With no round-off row to explain, the grand total stands without the plain total before
        // it.
        lines.append({grand, rounded, true});
    }
    return lines;
}

SettleFooterWidget::SettleFooterWidget(const QString &serviceChargeLabel, QWidget *parent)
    : QFrame(parent), m_serviceChargeLabel(serviceChargeLabel), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("settleFooter"));
    setAutoFillBackground(true);
    QPalette tint = palette();
    tint.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    setPalette(tint);
}

void SettleFooterWidget::setOrder(const orders::ActiveOrderModel &order)
{
    m_dealTaxes = calculateDealTaxes(order);
    const QList<SettleFooterLine> lines = footerLines(order, m_dealTaxes, m_serviceChargeLabel);
    // Rows compare by label, amount and bold flag, so setting an order with equal rows keeps the
    // present labels. An empty column goes on to the rebuild.
    if (lines == m_lines && m_column->count() > 0)
        return;
    m_lines = lines;
    // takeAt passes ownership of the item to this loop. The labels are children of the footer and
    // not of their row layout, so deleting the row alone would leave them on screen; each cell's
    // widget is deleted first.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QLayout *row = item->layout()) {
            while (QLayoutItem *cell = row->takeAt(0)) {
                delete cell->widget();
                delete cell;
            }
        }
        delete item;
    }
    for (const SettleFooterLine &line : std::as_const(m_lines)) {
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(line.label, this);
        auto *amount = new QLabel(CurrencyFormatter::toCurrency(line.amount), this);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // footerLines marks at most one row bold, so one label at most carries the grandTotal
        // object name.
        if (line.bold) {
            label->setProperty("role", QStringLiteral("strong"));
            amount->setProperty("role", QStringLiteral("strong"));
            amount->setObjectName(QStringLiteral("grandTotal"));
        }
        row->addWidget(label, 1);
        row->addWidget(amount);
        m_column->addLayout(row);
    }
}
