#pragma once

#include "local_database_source/models/shop/people_models.h"

#include <QList>
#include <QObject>
#include <QString>

namespace ordering {

class OrderRepository;

// What the order forms need of the customer: the phone country codes of the
// mobile and WhatsApp fields and the search of the offline customers.
class CustomerLookup : public QObject {
    Q_OBJECT

public:
    // The codes start at the shop's country, "IN" when none is stored.
    explicit CustomerLookup(OrderRepository *repository, QObject *parent = nullptr);

    QString mobileIsoCode() const { return m_mobileIsoCode; }
    QString whatsappIsoCode() const { return m_whatsappIsoCode; }
    void setMobileIsoCode(const QString &code);
    void setWhatsappIsoCode(const QString &code);
    // Back to the shop's country, "IN" when none is stored.
    void resetMobileIsoCode();
    void resetWhatsappIsoCode();

    // At most 10 offline customers, best match first.
    QList<shop::OfflineCustomerDataModel> searchCustomers(const QString &query) const;
    static constexpr int kMaxCustomerResults = 10;

signals:
    void changed();

private:
    OrderRepository *m_repository = nullptr;
    QString m_mobileIsoCode;
    QString m_whatsappIsoCode;
};

}   // namespace ordering
