// The order store's payment methods and offline customer search.
#include "ordering_module/ordering/controller/order_provider.h"

#include "core/prefs/app_pref.h"
#include "ordering_module/ordering/repository/order_repository.h"

#include <algorithm>
#include <optional>

namespace ordering {

namespace {

// 0 equal, 1 starts with, 2 contains; none for an empty field or no match.
std::optional<int> rankOf(const QString &field, const QString &wanted)
{
    if (field.isEmpty() || !field.contains(wanted))
        return std::nullopt;
    if (field == wanted)
        return 0;
    return field.startsWith(wanted) ? 1 : 2;
}

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

}   // namespace

QCoro::Task<> OrderProvider::getPaymentMethods()
{
    // The box is in memory: reading it cannot fail, a closed box reads empty.
    m_paymentMethods = m_repository->getPaymentMethods();
    // A chosen method the shop has since switched off or removed is not
    // kept: the order would be settled with it. The credit account is no
    // stored method and stays chosen.
    if (m_selectedPaymentMethod && m_selectedPaymentMethod->id >= 0) {
        const auto stored = std::find_if(m_paymentMethods.cbegin(), m_paymentMethods.cend(),
                                         [&](const auto &m) { return m.id == m_selectedPaymentMethod->id; });
        if (stored == m_paymentMethods.cend() || stored->status != 1)
            m_selectedPaymentMethod.reset();
        else
            m_selectedPaymentMethod = *stored;
    }
    if (!m_selectedPaymentMethod) {
        const auto active = std::find_if(m_paymentMethods.cbegin(), m_paymentMethods.cend(),
                                         [](const auto &m) { return m.status == 1; });
        if (active != m_paymentMethods.cend())
            m_selectedPaymentMethod = *active;
    }
    emit changed();
    co_return;
}

QList<shop::OfflinePaymentMethodDataModel> OrderProvider::settlePaymentMethods() const
{
    bool isNumber = false;
    const int shopId = AppPref::getShopId().value_or(QString()).toInt(&isNumber);
    return shop::settlementMethods(m_paymentMethods, AppPref::getIsCreditEnabled(), isNumber ? shopId : 0);
}

QList<shop::OfflineCustomerDataModel> OrderProvider::searchCustomers(const QString &query) const
{
    const QString text = query.trimmed().toLower();
    if (text.isEmpty())
        return {};
    const QString digits = digitsOf(text);

    struct Candidate {
        int rank;
        QString name;
        shop::OfflineCustomerDataModel customer;
    };
    std::vector<Candidate> candidates;
    for (const shop::OfflineCustomerDataModel &customer : m_repository->getAllCustomers()) {
        std::optional<int> best;
        const auto take = [&best](std::optional<int> rank) {
            if (rank && (!best || *rank < *best))
                best = rank;
        };
        take(rankOf(customer.name.toLower(), text));
        take(rankOf(customer.emailId.toLower(), text));
        if (!digits.isEmpty())
            take(rankOf(digitsOf(customer.phoneNumber), digits));
        if (best)
            candidates.push_back({*best, customer.name.toLower(), customer});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.rank != b.rank ? a.rank < b.rank : a.name < b.name;
    });
    QList<shop::OfflineCustomerDataModel> found;
    for (const Candidate &c : candidates) {
        if (found.size() == kMaxCustomerResults)
            break;
        found.append(c.customer);
    }
    return found;
}

}   // namespace ordering
