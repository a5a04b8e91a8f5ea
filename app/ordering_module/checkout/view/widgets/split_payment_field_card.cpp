/*
 * Ties one row of the payment provider's split list to an amount field and a method button, both
 * addressed by the row's fixed index. Edits go from the field to the provider, as text while
 * typing and as an amount on commit, and come back through splitTextChanged. The method takes a
 * longer way: the button opens a dialog, the choice is stored in the provider, and its changed
 * signal redraws the button's text.
 */
#include "ordering_module/checkout/view/widgets/split_payment_field_card.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/ordering/view/widgets/payment/change_payment_method_dialog.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

SplitPaymentFieldCard::SplitPaymentFieldCard(CheckOutPaymentProvider &payment, ordering::PaymentMethodsProvider &orders,
                                             int index, QWidget *parent)
    : QFrame(parent), m_payment(payment), m_orders(orders), m_index(index)
{
    setObjectName(QStringLiteral("splitPaymentFieldCard"));
    setFrameShape(QFrame::StyledPanel);
    const int textSize = Responsive::isMobile(parent ? parent : this) ? 14 : 16;
    auto *column = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(l10n::tr("Settle_print_amount") + QStringLiteral(" (")
                                     + AppPref::getShopCurrency().value_or(QString()) + QLatin1Char(')'),
                                 this),
                      1);
    // The first two rows, index 0 and 1, get no remove button, so a split cannot be cut below two
    // rows from here.
    if (index >= 2) {
        auto *remove = new QPushButton(QStringLiteral("🗑"), this);
        remove->setObjectName(QStringLiteral("removeRowButton"));
        remove->setFlat(true);
        connect(remove, &QPushButton::clicked, this, [this] { m_payment.removeSplitPayment(m_index); });
        header->addWidget(remove);
    }
    column->addLayout(header);

    auto *row = new QHBoxLayout;
    m_amount = new QLineEdit(payment.splitTexts().value(index), this);
    m_amount->setObjectName(QStringLiteral("splitAmountField"));
    m_amount->setPlaceholderText(l10n::tr("Settle_print_enter_amount"));
    AppTextStyles::body(textSize).applyTo(m_amount);
    // Accepts 0 to 1e12 with up to three decimals; the field owns the validator.
    m_amount->setValidator(new QDoubleValidator(0, 1e12, 3, m_amount));
    row->addWidget(m_amount, 1);
    m_method = new QPushButton(this);
    m_method->setObjectName(QStringLiteral("splitMethodBox"));
    AppTextStyles::body(textSize).applyTo(m_method);
    row->addWidget(m_method, 1);
    column->addLayout(row);

    // Typing only changes the text; enter or leaving the field commits it.
    connect(m_amount, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_payment.setSplitText(m_index, text); });
    connect(m_amount, &QLineEdit::editingFinished, this,
            [this] { m_payment.updateSplitAmount(m_index, m_amount->text()); });
    // The signal covers all rows, so each card picks out its own index. setText does not emit
    // textEdited, so the update does not travel back to the provider.
    connect(&payment, &CheckOutPaymentProvider::splitTextChanged, this, [this](int changed) {
        if (changed == m_index)
            m_amount->setText(m_payment.splitTexts().value(m_index));
    });
    connect(&payment, &CheckOutPaymentProvider::changed, this, &SplitPaymentFieldCard::refreshMethod);
    connect(m_method, &QPushButton::clicked, this, &SplitPaymentFieldCard::chooseMethod);
    refreshMethod();
}

void SplitPaymentFieldCard::refreshMethod()
{
    // A card can outlive its row for a moment, because the parent deletes it later. With three
    // rows cut to two, the card with index 2 still hears the change and must not read past the
    // list.
    if (m_index >= m_payment.splitPayments().size())
        return;
    const QString method = m_payment.splitPayments().at(m_index).paymentMethod;
    m_method->setText((method.isEmpty() ? l10n::tr("Settle_print_payment_method") : method) + QStringLiteral("  ›"));
}

// Runs the dialog as a coroutine and returns to the event loop at once. The dropped task keeps
// running until the dialog is answered.
void SplitPaymentFieldCard::chooseMethod()
{
    const QString current =
        m_index < m_payment.splitPayments().size() ? m_payment.splitPayments().at(m_index).paymentMethod : QString();
    // The row may be rebuilt while the dialog is open, so the card is held by a QPointer that
    // turns null when the card is deleted.
    QPointer<SplitPaymentFieldCard> self(this);
    // The lambda captures nothing and takes its values as parameters, because parameters live in
    // the coroutine's frame while captures would die with the temporary lambda. The orders
    // provider is still a reference and must outlive the dialog.
    [](QPointer<SplitPaymentFieldCard> card, ordering::PaymentMethodsProvider &orders, bool compact,
       QString preselect) -> QCoro::Task<> {
        const auto chosen = co_await ordering::ChangePaymentMethodDialog::choose(orders, compact, preselect, true,
                                                                                 card ? card->window() : nullptr);
        // Without a choice, or without the card, the stored method stays as it is.
        if (card && chosen)
            card->m_payment.updateSplitPaymentMethod(card->m_index, *chosen);
    }(self, m_orders, Responsive::isMobile(this), current.isEmpty() ? QStringLiteral("Cash") : current);
}
