/*
 * Shows the checkout's credit customer together with the credit figures for the current bill. The
 * constructor lays out empty labels once, and refresh() fills them, both at the end of
 * construction and whenever the checkout reports a change. With no credit customer the card hides
 * itself. The figures come from settle::creditSummaryRows; this class only formats and places
 * them.
 */
#include "ordering_module/checkout/view/widgets/credit_account_summary_card.h"

#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/controller/settle_flow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The order is tied to the values array in refresh(), which is matched to these labels by
// position. A label added here needs a value at the same index there, or the loop reads past the
// array.
const QStringList kCreditRowLabels{"Credit Limit", "Outstanding before", "Use credit (Total Bill)",
                                   "Outstanding after"};

}   // namespace

CreditAccountSummaryCard::CreditAccountSummaryCard(CheckOutProvider &checkout, QWidget *parent)
    : QFrame(parent), m_checkout(checkout)
{
    setObjectName(QStringLiteral("creditAccountSummaryCard"));
    setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *avatar = new QLabel(QStringLiteral("\U0001F464"), this);
    avatar->setProperty("role", QStringLiteral("accent"));
    head->addWidget(avatar);
    auto *who = new QVBoxLayout;
    auto *nameRow = new QHBoxLayout;
    m_name = new QLabel(this);
    m_name->setProperty("role", QStringLiteral("strong"));
    m_type = new QLabel(this);
    m_type->setProperty("role", QStringLiteral("hint"));
    nameRow->addWidget(m_name);
    nameRow->addWidget(m_type);
    nameRow->addStretch();
    who->addLayout(nameRow);
    m_contact = new QLabel(this);
    who->addWidget(m_contact);
    head->addLayout(who, 1);
    auto *available = new QVBoxLayout;
    available->addWidget(new QLabel(l10n::tr("manage_table_available"), this), 0, Qt::AlignRight);
    m_available = new QLabel(this);
    m_available->setObjectName(QStringLiteral("creditAvailable"));
    m_available->setProperty("role", QStringLiteral("accent"));
    // Changing a copy of the label's font keeps its family and size and alters only the weight.
    QFont bold = m_available->font();
    bold.setBold(true);
    m_available->setFont(bold);
    available->addWidget(m_available, 0, Qt::AlignRight);
    head->addLayout(available);
    column->addLayout(head);
    auto *divider = new QFrame(this);
    divider->setProperty("role", QStringLiteral("divider"));
    column->addWidget(divider);
    auto *grid = new QGridLayout;
    // Label and value are stored as a pair, in label order, so that refresh() can fill by index
    // and rowValue() can search by name.
    for (int i = 0; i < kCreditRowLabels.size(); ++i) {
        auto *label = new QLabel(kCreditRowLabels.at(i), this);
        auto *value = new QLabel(this);
        value->setAlignment(Qt::AlignRight);
        grid->addWidget(label, i, 0);
        grid->addWidget(value, i, 1);
        m_rows.append(std::make_pair(label, value));
    }
    column->addLayout(grid);
    connect(&m_checkout, &CheckOutProvider::changed, this, &CreditAccountSummaryCard::refresh);
    refresh();
}

// Returns the formatted text on display, not the number. "Available" is handled apart because its
// label sits in the header and not in m_rows. An unknown label gives an empty string.
QString CreditAccountSummaryCard::rowValue(const QString &label) const
{
    if (label == QLatin1String("Available"))
        return m_available->text();
    for (const auto &[name, value] : m_rows)
        if (name->text() == label)
            return value->text();
    return QString();
}

void CreditAccountSummaryCard::refresh()
{
    const std::optional<credit::CreditCustomer> &customer = m_checkout.creditCustomer();
    // Without a customer the old texts stay in the hidden labels; the next customer overwrites
    // them all.
    setVisible(customer.has_value());
    if (!customer)
        return;
    // Trimming drops the joining space when one name is empty: "" and "Lee" give "Lee".
    m_name->setText((customer->firstName + QLatin1Char(' ') + customer->lastName).trimmed());
    // The comparison ignores case, and any type other than "company", an empty one included, is
    // shown as individual.
    m_type->setText(customer->customerType.toLower() == QLatin1String("company")
                        ? l10n::tr("credit_customer_company")
                        : l10n::tr("credit_customer_individual"));
    QStringList contact;
    // Empty parts are skipped so that the separator appears only between two real values.
    for (const QString &part : {customer->phoneNumber, customer->email})
        if (!part.isEmpty())
            contact << part;
    m_contact->setText(contact.join(QStringLiteral("  ")));
    // The bill enters the calculation as the rounded total.
    const settle::CreditSummaryRows rows = settle::creditSummaryRows(*customer, m_checkout.roundedTotal());
    m_available->setText(CurrencyFormatter::toCurrency(rows.available));
    const double values[] = {rows.creditLimit, rows.outstandingBefore, rows.useCredit, rows.outstandingAfter};
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i).second->setText(CurrencyFormatter::toCurrency(values[i]));
}
