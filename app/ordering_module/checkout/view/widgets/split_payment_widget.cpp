/*
 * Shows one card for each split payment in the provider. The buttons change only the provider; its
 * changed signal then calls rebuildRows(), which replaces the cards when their number no longer
 * fits. Other changes are left to the cards, which listen to the provider themselves.
 */
#include "ordering_module/checkout/view/widgets/split_payment_widget.h"

#include "localization/app_localizations.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/view/widgets/split_payment_field_card.h"
#include "shared/icons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

SplitPaymentWidget::SplitPaymentWidget(CheckOutPaymentProvider &payment, ordering::PaymentMethodsProvider &orders,
                                       QWidget *parent)
    : QWidget(parent), m_payment(payment), m_orders(orders)
{
    setObjectName(QStringLiteral("splitPaymentWidget"));
    auto *column = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    auto *back = new QPushButton(this);
    showBackArrow(back, l10n::tr("back"));
    back->setObjectName(QStringLiteral("splitBackButton"));
    auto *add = new QPushButton(QStringLiteral("+ ") + l10n::tr("add"), this);
    add->setObjectName(QStringLiteral("splitAddButton"));
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(add);
    column->addLayout(buttons);
    m_rows = new QVBoxLayout;
    column->addLayout(m_rows);
    column->addStretch();
    connect(back, &QPushButton::clicked, this, [this] { m_payment.setIsSplitPayment(false); });
    connect(add, &QPushButton::clicked, this, [this] { m_payment.addSplitPayment(); });
    connect(&payment, &CheckOutPaymentProvider::changed, this, &SplitPaymentWidget::rebuildRows);
    rebuildRows();
}

void SplitPaymentWidget::rebuildRows()
{
    const int rows = int(m_payment.splitPayments().size());
    // Keeping the cards when the count is the same preserves the focus and the cursor of a field
    // being typed in.
    if (rows == m_shownRows)
        return;
    m_shownRows = rows;
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        // The change may come from a click on a card's own remove button, so the card must survive
        // until that handler has returned. The layout item does not own the widget and is deleted
        // separately.
        if (QWidget *card = item->widget())
            card->deleteLater();
        delete item;
    }
    for (int i = 0; i < rows; ++i)
        m_rows->addWidget(new SplitPaymentFieldCard(m_payment, m_orders, i, this));
}
