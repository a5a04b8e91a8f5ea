#pragma once

// Staff, customers and credit customers as the counter keeps them offline.

#include "core/local_db/managed_object.h"
#include "core/local_db/value.h"

#include <QList>
#include <QString>

#include <optional>

namespace localdb {
class AdapterRegistry;
}

namespace shop {

inline constexpr char kStaffBox[] = "OfflineStaffDatabase";
inline constexpr char kCustomerBox[] = "OfflineCustomerDataModel";
inline constexpr char kCreditCustomerBox[] = "OfflineCreditCustomerModel";

struct OfflineStaffDetails {
    int staffId = 0;
    QString fullName;   // first name, one blank, last name
    QString userType;   // "4": a driver
    QString mobileNumber;
    QString email;
    QString status;   // "1": active

    static QString fullNameOf(const QString &firstName, const QString &lastName)
    {
        return firstName + QLatin1Char(' ') + lastName;
    }
    bool isActiveDriver() const { return userType == QLatin1String("4") && status == QLatin1String("1"); }

    friend bool operator==(const OfflineStaffDetails &, const OfflineStaffDetails &) = default;
};

// Rewrites the staff box, each member under its position in the list.
localdb::Status replaceStaff(localdb::TypedBox<OfflineStaffDetails> box, const QList<OfflineStaffDetails> &staff);
QList<OfflineStaffDetails> activeDrivers(const localdb::TypedBox<OfflineStaffDetails> &box);

struct OfflineCustomerDataModel : localdb::ManagedObject<OfflineCustomerDataModel> {
    QString shopId;
    QString name;
    QString emailId;
    QString phoneNumber;
    QString countryCode;
    QString address;
    bool synced = false;   // false: added here, not yet taken back from the server
    std::optional<QString> whatsappNumber;
    std::optional<QString> whatsappCountryCode;
    std::optional<QString> carNumber;
    std::optional<QString> customerId;
    friend bool operator==(const OfflineCustomerDataModel &, const OfflineCustomerDataModel &) = default;
};

// Adds a customer made on this terminal (unsynced) unless a stored customer
// has the same (non-empty) phone number or it is a "guest" without a phone
// number.
// Gives false when nothing was stored for those reasons.
localdb::Result<bool> addLocalCustomer(localdb::TypedBox<OfflineCustomerDataModel> box,
                                       OfflineCustomerDataModel customer);
// The server's customer list in place of the stored one, all synced.
localdb::Status replaceCustomers(localdb::TypedBox<OfflineCustomerDataModel> box,
                                 const QList<OfflineCustomerDataModel> &customers);

struct OfflineCreditCustomer : localdb::ManagedObject<OfflineCreditCustomer> {
    int customerId = 0;
    QString firstName;
    QString lastName;
    QString phoneNumber;
    QString email;
    QString country;
    QString countryCode;
    QString address;
    QString whatsappNumber;
    QString whatsappCountryCode;
    QString carNumber;
    QString customerType;
    double creditLimit = 0;
    double creditUsed = 0;
    double availableCredit = 0;
    int paymentTerms = 0;
    bool isTaxInvoice = false;
    QString gstNumber;
    QString taxLabel;
    QString status;
    // Sales on account made on this terminal that the server's figures did
    // not count at the last download, order id (text) to amount (real); they
    // are included in creditUsed and availableCredit above.
    localdb::Map pendingCharges;
    friend bool operator==(const OfflineCreditCustomer &, const OfflineCreditCustomer &) = default;
};

struct OfflineCreditCustomerModel : localdb::ManagedObject<OfflineCreditCustomerModel> {
    double totalGivenCredit = 0;
    double totalPending = 0;
    double overdueAmount = 0;
    int creditCustomersCount = 0;
    QList<OfflineCreditCustomer> customers;

    // The first customer with this id.
    std::optional<OfflineCreditCustomer> customer(int customerId) const;

    friend bool operator==(const OfflineCreditCustomerModel &, const OfflineCreditCustomerModel &) = default;
};

localdb::Status saveCreditSummary(localdb::TypedBox<OfflineCreditCustomerModel> box,
                                  const OfflineCreditCustomerModel &summary);
// No value when nothing was saved yet.
std::optional<OfflineCreditCustomerModel> creditSummary(const localdb::TypedBox<OfflineCreditCustomerModel> &box);

void registerPeopleAdapters(localdb::AdapterRegistry &adapters);

}   // namespace shop
