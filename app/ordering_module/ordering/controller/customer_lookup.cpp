/*
 * Keeps the two phone country codes and ranks the offline customers against typed text. A search
 * reads the customers from the repository, gives each the best rank its name, email or phone
 * reaches, sorts by rank and cuts the list. The codes take no part in the search.
 */
#include "ordering_module/ordering/controller/customer_lookup.h"

#include "core/prefs/app_pref.h"
#include "ordering_module/ordering/repository/order_repository.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace ordering {

namespace {

QString shopCountryOrIndia()
{
    const QString code = AppPref::getShopCountryCode().value_or(QString());
    return code.isEmpty() ? QStringLiteral("IN") : code;
}

// 0 equal, 1 starts with, 2 contains; none for an empty field or no match.
std::optional<int> rankOf(const QString &field, const QString &wanted)
{
    if (field.isEmpty() || !field.contains(wanted))
        return std::nullopt;
    if (field == wanted)
        return 0;
    return field.startsWith(wanted) ? 1 : 2;
}

// Keeps the ASCII digits alone, so that spacing and punctuation in a phone number don't matter:
// "+91 98-76" gives "919876".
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

CustomerLookup::CustomerLookup(OrderRepository *repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_mobileIsoCode(shopCountryOrIndia()),
      m_whatsappIsoCode(shopCountryOrIndia())
{
}

void CustomerLookup::setMobileIsoCode(const QString &code)
{
    if (code == m_mobileIsoCode)
        return;
    m_mobileIsoCode = code;
    emit changed();
}

void CustomerLookup::setWhatsappIsoCode(const QString &code)
{
    if (code == m_whatsappIsoCode)
        return;
    m_whatsappIsoCode = code;
    emit changed();
}

void CustomerLookup::resetMobileIsoCode()
{
    m_mobileIsoCode = shopCountryOrIndia();
    emit changed();
}

void CustomerLookup::resetWhatsappIsoCode()
{
    m_whatsappIsoCode = shopCountryOrIndia();
    emit changed();
}

QList<shop::OfflineCustomerDataModel> CustomerLookup::searchCustomers(const QString &query) const
{
    const QString text = query.trimmed().toLower();
    if (text.isEmpty())
        return {};
    // A query without digits skips the phone numbers; "ann 5" is compared whole with name and
    // email, and as "5" with the phone.
    const QString digits = digitsOf(text);

    struct Candidate {
        int rank;
        QString name;
        shop::OfflineCustomerDataModel customer;
    };
    std::vector<Candidate> candidates;
    for (const shop::OfflineCustomerDataModel &customer : m_repository->getAllCustomers()) {
        std::optional<int> best;
        // The lowest rank wins: a name that contains the text (2) and an email that starts with it
        // (1) give 1.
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
    // Equal ranks go by lower-case name, and full ties keep the repository's order because the
    // sort is stable. The cut comes after the sort, so the weakest matches are the ones dropped.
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
