/*
 * Holds the pay-now-or-later choice, the rounded total due and, for split payment, two parallel
 * lists: the committed rows and the texts of their fields. Typing goes into the texts through
 * setSplitText, updateSplitAmount commits a text and fills the following row, and
 * validateSplitPayments reads the texts again before the settlement. Both lists must grow and
 * shrink together, because one index addresses both.
 */
#include "ordering_module/checkout/controller/check_out_payment_provider.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_keys.h"
#include "shared/toast/custom_toast.h"

#include <algorithm>
#include <cmath>

namespace {

// Text that is no number counts as 0, which validateSplitPayments then refuses as not greater than
// 0.
double amountOf(const QString &text)
{
    return textform::decimalOfText(text).value_or(0.0);
}

QString withShopDecimals(double amount)
{
    return AppUtils::formatPrice(amount, AppUtils::decimalPoint());
}

}   // namespace

int CheckOutPaymentProvider::defaultOption()
{
    return AppPref::getIsPayLaterDefault() ? kPayLater : kPayNow;
}

void CheckOutPaymentProvider::init(double total)
{
    m_selectedOption = defaultOption();
    m_orderTotal = AppUtils::getRoundOffValue(total);
    m_isSplitPayment = false;
    clearSplitPayments();
    emit changed();
}

void CheckOutPaymentProvider::setOrderTotal(double total)
{
    m_orderTotal = AppUtils::getRoundOffValue(total);
}

void CheckOutPaymentProvider::setSelectedOption(int option)
{
    m_selectedOption = option;
    emit changed();
}

void CheckOutPaymentProvider::resetSelectedOption()
{
    setSelectedOption(defaultOption());
}

void CheckOutPaymentProvider::setIsSplitPayment(bool on)
{
    // Switching on always begins with two blank rows, also when split payment was on already;
    // switching off drops the rows.
    m_isSplitPayment = on;
    if (on)
        initSplitPayments();
    else
        clearSplitPayments();
    emit changed();
}

void CheckOutPaymentProvider::initSplitPayments()
{
    clearSplitPayments();
    addSplitPayment();
    addSplitPayment();
}

void CheckOutPaymentProvider::clearSplitPayments()
{
    m_splitPayments.clear();
    m_splitTexts.clear();
}

void CheckOutPaymentProvider::addSplitPayment()
{
    m_splitPayments.append(orders::SplitPaymentModel{});
    m_splitTexts.append(QString());
    emit changed();
}

// Touches the text only: the row's amount stays as it was until updateSplitAmount or
// validateSplitPayments reads the text. No signal is sent.
void CheckOutPaymentProvider::setSplitText(int index, const QString &text)
{
    if (index >= 0 && index < m_splitTexts.size())
        m_splitTexts[index] = text;
}

// Only the row after the edited one is refilled. With a total of 100 and rows 30, 70 and 0,
// entering 50 in the second row leaves 30 for the others, so the third becomes 100 - 30 - 50 = 20.
// Editing the last row changes no other row.
void CheckOutPaymentProvider::updateSplitAmount(int index, const QString &text)
{
    if (index < 0 || index >= m_splitPayments.size())
        return;
    const double value = amountOf(text);
    m_splitTexts[index] = text;
    m_splitPayments[index] = m_splitPayments[index].copyWith(value);
    const int next = index + 1;
    if (next < m_splitPayments.size()) {
        double others = 0;
        for (int i = 0; i < m_splitPayments.size(); ++i) {
            if (i != index && i != next)
                others += m_splitPayments.at(i).amount;
        }
        // Rows that already exceed the total leave 0 for the next one, never a negative amount.
        const double rest = std::max(0.0, m_orderTotal - others - value);
        m_splitPayments[next] = m_splitPayments[next].copyWith(rest);
        m_splitTexts[next] = withShopDecimals(rest);
        // The field is told separately because its text was changed here and not by the cashier.
        emit splitTextChanged(next);
    }
    emit changed();
}

void CheckOutPaymentProvider::updateSplitPaymentMethod(int index, const shop::OfflinePaymentMethodDataModel &method)
{
    if (index < 0 || index >= m_splitPayments.size())
        return;
    m_splitPayments[index] = m_splitPayments[index].copyWith(std::nullopt, method.id, method.paymentMethodName);
    emit changed();
}

// The removed amount is not spread over the remaining rows; a gap it leaves shows up in
// validateSplitPayments.
void CheckOutPaymentProvider::removeSplitPayment(int index)
{
    if (index < 2 || index >= m_splitPayments.size())
        return;
    m_splitPayments.removeAt(index);
    m_splitTexts.removeAt(index);
    emit changed();
}

// Checks each row for a blank text, an amount of 0 or less and a missing method, in that order,
// then compares the sum. Rows that pass have their amount committed even if a later row fails.
bool CheckOutPaymentProvider::validateSplitPayments(double total)
{
    double sum = 0;
    for (int i = 0; i < m_splitPayments.size(); ++i) {
        const QString field = QString::number(i + 1);
        const QString text = m_splitTexts.value(i).trimmed();
        if (text.isEmpty()) {
            CustomToast::showFailedCustomToast(
                l10n::fillTokens(l10n::tr("order_detail_amount_cannot_be_blank_for_field"), {{"{field}", field}}));
            return false;
        }
        const double value = amountOf(text);
        if (value <= 0) {
            CustomToast::showFailedCustomToast(
                l10n::fillTokens(l10n::tr("order_detail_amount_must_be_greater_than_0_for"), {{"{field}", field}}));
            return false;
        }
        if (m_splitPayments.at(i).paymentId == 0) {
            CustomToast::showFailedCustomToast(l10n::fillTokens(
                l10n::tr("order_detail_please_select_a_payment_method_for_field"), {{"{field}", field}}));
            return false;
        }
        m_splitPayments[i] = m_splitPayments.at(i).copyWith(value);
        sum += value;
    }
    const QString sumText = withShopDecimals(sum);
    const QString totalText = withShopDecimals(total);
    // Compared as formatted texts, so a binary remainder as in 0.1 + 0.2 does not make the sum
    // differ from 0.3.
    if (sumText == totalText)
        return true;
    const QString currency = AppPref::getShopCurrency().value_or(QString());
    CustomToast::showFailedCustomToast(
        l10n::fillTokens(l10n::tr("order_detail_split_total_mismatch"),
                         {{"{currency}", currency}, {"{sum}", sumText}, {"{total}", totalText}}));
    return false;
}
