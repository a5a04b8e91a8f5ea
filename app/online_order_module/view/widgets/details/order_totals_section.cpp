/*
 * Shows the totals of one order as two-column rows, with a divider and a bold closing row beneath
 * them. Which rows appear, and their texts, is decided by details::totalRows and
 * details::paidTotalText; this code only places them. It is filled once, in the constructor.
 */
#include "online_order_module/view/widgets/details/order_totals_section.h"

#include "localization/app_localizations.h"
#include "online_order_module/view/widgets/details/order_details_rules.h"
#include "shared/theme/app_text_styles.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace onlineorder {

namespace {

void addTotalRow(QGridLayout *grid, int row, const QString &label, const QString &value, bool bold, QWidget *parent)
{
    // Label and amount share one style, so a row is bold as a whole.
    const TextStyle style = bold ? AppTextStyles::semiBold(15) : AppTextStyles::body(14);
    auto *name = new QLabel(label, parent);
    name->setTextFormat(Qt::PlainText);
    name->setObjectName(QStringLiteral("totalLabel"));
    style.applyTo(name);
    auto *amount = new QLabel(value, parent);
    amount->setTextFormat(Qt::PlainText);
    amount->setObjectName(QStringLiteral("totalValue"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    style.applyTo(amount);
    grid->addWidget(name, row, 0);
    grid->addWidget(amount, row, 1);
}

}   // namespace

OrderTotalsSection::OrderTotalsSection(const OrderDetailsModel &order, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("orderTotalsSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(6);
    auto *rows = new QGridLayout;
    rows->setColumnStretch(0, 1);
    rows->setVerticalSpacing(4);
    int at = 0;
    // The grid row counts up with the list, so the rows keep the order in which totalRows gives
    // them.
    for (const details::TotalRow &row : details::totalRows(order))
        addTotalRow(rows, at++, row.label, row.value, false, this);
    column->addLayout(rows);

    auto *divider = new QFrame(this);
    divider->setProperty("role", QStringLiteral("divider"));
    column->addWidget(divider);

    // A second grid, because the divider lies between the two. Column 0 takes the spare width in
    // both, which keeps the amounts at the right edge.
    auto *closing = new QGridLayout;
    closing->setColumnStretch(0, 1);
    addTotalRow(closing, 0, l10n::tr("online_order_paid_total"), details::paidTotalText(order), true, this);
    column->addLayout(closing);
}

}   // namespace onlineorder
