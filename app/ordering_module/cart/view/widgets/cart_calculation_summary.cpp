/*
 * Builds the cart's block of figures once, as label and value rows, and rewrites their texts each
 * time the cart signals a change. Rows that do not apply are hidden rather than removed, so the
 * order set in the constructor holds. Only the two tax lists vary in length; each has its own
 * nested layout, refilled when the list differs from the copy last shown. The rounded total and
 * the cart's own total together decide whether one total row or a breakdown of three is seen.
 * rowTexts reads the result back from the widgets, not from the cart.
 */
#include "ordering_module/cart/view/widgets/cart_calculation_summary.h"

#include "ordering_module/cart/cart_provider.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char kLabelName[] = "summaryLabel";
const char kValueName[] = "summaryValue";

// Rows are rebuilt only when a length, a name or an amount differs.
bool taxListChanged(const QList<orders::OrderTaxModel> &before, const QList<orders::OrderTaxModel> &after)
{
    if (before.size() != after.size())
        return true;
    // Equal lengths are settled above, so one index is valid in both lists. Order counts too: the
    // same taxes in another order are a change.
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before.at(i).taxAmount != after.at(i).taxAmount || before.at(i).taxName != after.at(i).taxName)
            return true;
    }
    return false;
}

// The row must come from addRow, which gives its two labels the names looked up here; the lookup
// results are used without a check.
void setRow(QWidget *row, const QString &label, const QString &value)
{
    row->findChild<QLabel *>(QLatin1String(kLabelName))->setText(label);
    row->findChild<QLabel *>(QLatin1String(kValueName))->setText(value);
}

QFrame *tealRule(QWidget *parent)
{
    auto *rule = new QFrame(parent);
    rule->setFixedHeight(1);
    rule->setProperty("role", "accentRule");
    return rule;
}

}   // namespace

CartCalculationSummary::CartCalculationSummary(CartProvider &cart, QWidget *parent) : QFrame(parent), m_cart(cart)
{
    setObjectName(QStringLiteral("cartCalculationSummary"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(tealRule(this));

    auto *countBox = new QFrame(this);
    countBox->setObjectName(QStringLiteral("itemsInfo"));
    auto *countRow = new QHBoxLayout(countBox);
    countRow->addWidget(new QLabel(l10n::tr("menu_screen_total_items"), countBox), 1);
    m_count = new QLabel(countBox);
    m_count->setObjectName(QStringLiteral("itemsCount"));
    countRow->addWidget(m_count);
    column->addWidget(countBox);

    m_cartTotal = addRow(column, QStringLiteral("cartTotalRow"));
    m_dealsTotal = addRow(column, QStringLiteral("dealsTotalRow"));
    m_serviceCharge = addRow(column, QStringLiteral("serviceChargeRow"));
    // Nested layouts let tax rows come and go between the service charge and the totals without
    // shifting any other row.
    m_taxRows = new QVBoxLayout;
    m_dealTaxRows = new QVBoxLayout;
    column->addLayout(m_taxRows);
    column->addLayout(m_dealTaxRows);
    m_plainTotal = addRow(column, QStringLiteral("plainTotalRow"));
    m_roundOff = addRow(column, QStringLiteral("roundOffRow"));
    m_grandTotal = addRow(column, QStringLiteral("grandTotalRow"), true);
    m_roundedTotal = addRow(column, QStringLiteral("totalRow"), true);
    column->addWidget(tealRule(this));

    // The signal reports later changes only, so the first fill needs the direct call below.
    connect(&m_cart, &CartProvider::changed, this, &CartCalculationSummary::refresh);
    refresh();
}

QWidget *CartCalculationSummary::addRow(QVBoxLayout *into, const QString &name, bool emphasised)
{
    auto *row = new QWidget(this);
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 4, 0);
    auto *label = new QLabel(row);
    label->setObjectName(QLatin1String(kLabelName));
    label->setWordWrap(true);
    auto *value = new QLabel(row);
    value->setObjectName(QLatin1String(kValueName));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *part : {label, value})
        part->setProperty("emphasised", emphasised);
    // The stretch gives the label all spare width: a long name wraps while the amount keeps its
    // natural width at the right edge.
    layout->addWidget(label, 1);
    layout->addWidget(value);
    into->addWidget(row);
    return row;
}

void CartCalculationSummary::rebuildTaxes(QVBoxLayout *into, const QList<orders::OrderTaxModel> &taxes)
{
    // takeAt returns null once the layout is empty, which ends the loop. Deleting a layout item
    // does not delete its widget, so both are deleted here.
    while (QLayoutItem *item = into->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<QString> currency = AppPref::getShopCurrency();
    const int decimals = AppUtils::decimalPoint();
    for (const orders::OrderTaxModel &tax : taxes) {
        QWidget *row = addRow(into, QStringLiteral("taxRow"));
        setRow(row, tax.displayName(), CurrencyFormatter::toCurrency(tax.taxAmount, currency, decimals));
    }
}

void CartCalculationSummary::refresh()
{
    const auto money = [](double amount) { return CurrencyFormatter::toCurrency(amount); };
    // Counts rows, not quantities: two lines and one deal show 3, even if one of the lines has a
    // quantity of 5.
    m_count->setText(QString::number(m_cart.cartItems().size() + m_cart.dealCartItems().size()));

    setRow(m_cartTotal, l10n::tr("menu_screen_cart_total"), money(m_cart.subTotal()));
    m_cartTotal->setVisible(m_cart.subTotal() != 0);
    setRow(m_dealsTotal, l10n::tr("menu_screen_deals_total"), money(m_cart.dealSubTotal()));
    m_dealsTotal->setVisible(m_cart.dealSubTotal() != 0);
    setRow(m_serviceCharge, m_cart.serviceChargeLabel(), money(m_cart.serviceCharge()));
    m_serviceCharge->setVisible(m_cart.serviceCharge() != 0);

    const QList<orders::OrderTaxModel> taxes = m_cart.taxSummary();
    // The flag forces both lists to be built on the first pass, and is set only after the second
    // one has been tested.
    if (!m_taxesBuilt || taxListChanged(m_shownTaxes, taxes)) {
        rebuildTaxes(m_taxRows, taxes);
        m_shownTaxes = taxes;
    }
    const QList<orders::OrderTaxModel> dealTaxes = m_cart.dealTaxSummary();
    if (!m_taxesBuilt || taxListChanged(m_shownDealTaxes, dealTaxes)) {
        rebuildTaxes(m_dealTaxRows, dealTaxes);
        m_shownDealTaxes = dealTaxes;
    }
    m_taxesBuilt = true;

    const double total = m_cart.total();
    const double rounded = AppUtils::getRoundOffValue(total);
    // With rounding on, a total of 99.60 rounded to 100 shows three rows: 99.60, the difference
    // 0.40 and 100. When the two are equal, or rounding is off, only the single total row is
    // visible.
    const bool split = AppPref::getIsRoundOff() && rounded - total != 0;
    setRow(m_plainTotal, l10n::tr("menu_screen_total"), money(total));
    setRow(m_roundOff, l10n::tr("printer_setting_round_off"), money(rounded - total));
    setRow(m_grandTotal, l10n::tr("end_day_reports_grand_total"), money(rounded));
    setRow(m_roundedTotal, l10n::tr("menu_screen_total"), money(rounded));
    m_plainTotal->setVisible(split);
    m_roundOff->setVisible(split);
    m_grandTotal->setVisible(split);
    m_roundedTotal->setVisible(!split);
}

QStringList CartCalculationSummary::rowTexts() const
{
    QStringList rows;
    rows << l10n::tr("menu_screen_total_items") + QLatin1Char('|') + m_count->text();
    // Must follow the order in which the constructor adds the rows. Tax rows have no members of
    // their own, so they are read from their layouts.
    const QList<QWidget *> ordered = [this] {
        QList<QWidget *> out{m_cartTotal, m_dealsTotal, m_serviceCharge};
        for (QVBoxLayout *taxes : {m_taxRows, m_dealTaxRows}) {
            for (int i = 0; i < taxes->count(); ++i)
                out << taxes->itemAt(i)->widget();
        }
        out << m_plainTotal << m_roundOff << m_grandTotal << m_roundedTotal;
        return out;
    }();
    for (QWidget *row : ordered) {
        // isHidden tells only whether the row itself was hidden; isVisible would be false for
        // every row while the window is not on screen.
        if (row->isHidden())
            continue;
        rows << row->findChild<QLabel *>(QLatin1String(kLabelName))->text() + QLatin1Char('|')
                    + row->findChild<QLabel *>(QLatin1String(kValueName))->text();
    }
    return rows;
}
