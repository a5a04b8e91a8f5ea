#pragma once

// The shop's small reference lists: payment methods, delivery-address
// fields, void reasons, and four records whose boxes exist but stay unused.

#include "core/local_db/managed_object.h"
#include "core/local_db/value.h"
#include "core/utils/json_utils.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

namespace localdb {
class AdapterRegistry;
}

namespace shop {

inline constexpr char kPaymentMethodBox[] = "OfflinePaymentMethodDatabase";
inline constexpr char kAddressCustomizationBox[] = "offlineAddressCustomizationDatabase";
inline constexpr char kMasterReasonBox[] = "OfflineMasterReasonDatabase";
inline constexpr char kShopVoidReasonBox[] = "OfflineShopVoidReasonDatabase";
inline constexpr char kVoidReasonDropdownBox[] = "OfflineVoidReasonDropdownDatabase";
inline constexpr char kVoidKotListBox[] = "offlineVoidKotListDatabase";
inline constexpr char kVoidKotItemListBox[] = "offlineVoidKotItemListDatabase";
inline constexpr char kNotificationBox[] = "whatsapp_notifications";

struct OfflinePaymentMethodDataModel : localdb::ManagedObject<OfflinePaymentMethodDataModel> {
    int id = 0;
    int shopId = 0;
    QString paymentMethodName;
    int status = 0;
    QDateTime createdDate;

    // In-memory methods, never stored.
    static OfflinePaymentMethodDataModel split();
    static OfflinePaymentMethodDataModel creditAccount(int shopId);

    friend bool operator==(const OfflinePaymentMethodDataModel &, const OfflinePaymentMethodDataModel &) = default;
};

// The settlement list: the stored methods, then "Credit Account" when credit
// accounts are on and no method of that name (any case) exists.
QList<OfflinePaymentMethodDataModel> settlementMethods(QList<OfflinePaymentMethodDataModel> stored, bool creditAccounts,
                                                       int shopId);

struct OfflineAddressCustomizationModel {
    int id = 0;
    int addressMasterId = 0;
    QString customLabel;
    int displayPosition = 0;
    int isVisible = 0;

    // Throws textform::MapFormError when a number key holds anything but a JSON integer.
    static OfflineAddressCustomizationModel fromJson(const jsonutil::Json &json);

    friend bool operator==(const OfflineAddressCustomizationModel &,
                           const OfflineAddressCustomizationModel &) = default;
};

// The stored fields by display position, smallest first.
QList<OfflineAddressCustomizationModel> addressFieldsInOrder(QList<OfflineAddressCustomizationModel> fields);
// What an address form shows: the fields whose is-visible is 1, by display position.
QList<OfflineAddressCustomizationModel> visibleAddressFieldsInOrder(QList<OfflineAddressCustomizationModel> fields);

struct OfflineMasterReasonDataModel : localdb::ManagedObject<OfflineMasterReasonDataModel> {
    int id = 0;
    QString reasonType;
    friend bool operator==(const OfflineMasterReasonDataModel &, const OfflineMasterReasonDataModel &) = default;
};

struct OfflineShopVoidReasonDataModel : localdb::ManagedObject<OfflineShopVoidReasonDataModel> {
    int id = 0;
    int shopId = 0;
    QString reason;
    int status = 0;
    int reasonId = 0;
    friend bool operator==(const OfflineShopVoidReasonDataModel &, const OfflineShopVoidReasonDataModel &) = default;
};

// Rewrites a reference box, each entry under its id, in ascending id order;
// on failure the box keeps its old entries. Its callers include
// local_store.h, which defines TypedBox.
template<typename T>
localdb::Status replaceById(localdb::TypedBox<T> box, QList<T> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const T &a, const T &b) { return a.id < b.id; });
    QList<std::pair<localdb::BoxKey, T>> keyed;
    for (const T &entry : entries)
        keyed.append({localdb::BoxKey(entry.id), entry});
    return box.replaceEntries(keyed);
}

// The void reasons of the shop whose id (as text) is `shopId`.
QList<OfflineShopVoidReasonDataModel> voidReasonsOfShop(const QList<OfflineShopVoidReasonDataModel> &reasons,
                                                        const QString &shopId);

struct OfflineVoidReasonDropdownDataModel : localdb::ManagedObject<OfflineVoidReasonDropdownDataModel> {
    int id = 0;
    int field1 = 0;
    QString field2;
    int status = 0;
    int field4 = 0;
    friend bool operator==(const OfflineVoidReasonDropdownDataModel &,
                           const OfflineVoidReasonDropdownDataModel &) = default;
};

// The shared fields of the two voided-ticket records.
struct VoidKotFields {
    localdb::Map field0;
    bool field1 = false;
    QString field2;
    QString field3;
    QString field4;
    QString field5;
    QString field6;
    std::optional<QDateTime> field7;
    friend bool operator==(const VoidKotFields &, const VoidKotFields &) = default;
};

struct OfflineVoidKotListModel : VoidKotFields {
    friend bool operator==(const OfflineVoidKotListModel &, const OfflineVoidKotListModel &) = default;
};
struct OfflineVoidKotItemListModel : VoidKotFields {
    friend bool operator==(const OfflineVoidKotItemListModel &, const OfflineVoidKotItemListModel &) = default;
};

struct NotificationModel : localdb::ManagedObject<NotificationModel> {
    QString name;
    QString field1;
    bool field2 = false;
    QString field3;
    std::optional<int> id;
    friend bool operator==(const NotificationModel &, const NotificationModel &) = default;
};

void registerReferenceAdapters(localdb::AdapterRegistry &adapters);

}   // namespace shop
