/*
 * Prepares the shop's reference lists for use and describes how their records are stored. The list
 * functions take lists, not boxes: they filter, sort or extend what the caller has already read
 * and hand back a new list, so nothing they do reaches storage. Below them, each record type has a
 * fieldsOf overload that gives its field table, and registerReferenceAdapters passes these types
 * to the adapter registry. The address field table has a second use, since fromJson reads the
 * server's JSON through it as well.
 */
#include "local_database_source/models/shop/reference_models.h"

#include "core/local_db/local_store.h"
#include "core/local_db/record_adapter.h"

#include "local_database_source/models/record_forms.h"

#include "core/local_db/record_type_ids.h"

#include <algorithm>

namespace shop {

using jsonutil::Json;

OfflinePaymentMethodDataModel OfflinePaymentMethodDataModel::split()
{
    OfflinePaymentMethodDataModel method;
    method.paymentMethodName = QStringLiteral("Split");
    method.status = 1;
    return method;
}

// The id of -1 sets this method apart from split(), which leaves both its id and its shop id at 0.
OfflinePaymentMethodDataModel OfflinePaymentMethodDataModel::creditAccount(int shopId)
{
    OfflinePaymentMethodDataModel method;
    method.id = -1;
    method.shopId = shopId;
    method.paymentMethodName = QStringLiteral("Credit Account");
    method.status = 1;
    return method;
}

QList<OfflinePaymentMethodDataModel> settlementMethods(QList<OfflinePaymentMethodDataModel> stored, bool creditAccounts,
                                                       int shopId)
{
    if (!creditAccounts)
        return stored;
    const OfflinePaymentMethodDataModel credit = OfflinePaymentMethodDataModel::creditAccount(shopId);
    // Only the name decides, not the id or the status: a stored "credit account" with status 0
    // still counts as present, and the list comes back unchanged. Otherwise the extra method goes
    // last, after the stored ones.
    const bool present = std::any_of(stored.cbegin(), stored.cend(), [&](const OfflinePaymentMethodDataModel &m) {
        return m.paymentMethodName.compare(credit.paymentMethodName, Qt::CaseInsensitive) == 0;
    });
    if (!present)
        stored.append(credit);
    return stored;
}

QList<OfflineAddressCustomizationModel> addressFieldsInOrder(QList<OfflineAddressCustomizationModel> fields)
{
    // A stable sort keeps fields that share a position in the order they came in: positions 2, 1,
    // 1 give the second field, the third, then the first.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const auto &a, const auto &b) { return a.displayPosition < b.displayPosition; });
    return fields;
}

QList<OfflineAddressCustomizationModel> visibleAddressFieldsInOrder(QList<OfflineAddressCustomizationModel> fields)
{
    // Only the value 1 shows a field; 0 or 2 hides it. Hidden fields go first, so the sort handles
    // just what remains.
    fields.removeIf([](const OfflineAddressCustomizationModel &field) { return field.isVisible != 1; });
    return addressFieldsInOrder(std::move(fields));
}

QList<OfflineShopVoidReasonDataModel> voidReasonsOfShop(const QList<OfflineShopVoidReasonDataModel> &reasons,
                                                        const QString &shopId)
{
    QList<OfflineShopVoidReasonDataModel> out;
    for (const OfflineShopVoidReasonDataModel &reason : reasons) {
        // The number is turned into text, not the text into a number, so shop 7 matches "7" but
        // not "07", and an empty text matches no reason. The reason's status is not checked, so
        // inactive ones are returned too.
        if (QString::number(reason.shopId) == shopId)
            out.append(reason);
    }
    return out;
}

using recordfields::field;
using recordfields::Of;
using recordfields::storedOnly;
using recordfields::table;
namespace TypeIds = localdb::TypeIds;

// The stored fields. required(): an absent or null field fails the read.
constexpr auto fieldsOf(Of<OfflinePaymentMethodDataModel>)
{
    using R = OfflinePaymentMethodDataModel;
    return table(TypeIds::OfflinePaymentMethodDataModel, storedOnly(0, &R::id), storedOnly(1, &R::shopId),
                 storedOnly(2, &R::paymentMethodName), storedOnly(3, &R::status), storedOnly(4, &R::createdDate))
        .required();
}

constexpr auto fieldsOf(Of<OfflineAddressCustomizationModel>)
{
    using R = OfflineAddressCustomizationModel;
    // Unlike the storedOnly entries, field() also names a JSON key, which fromJson needs. The
    // strict() marks on the four number fields stand behind the error the header describes; the
    // label carries none.
    return table(TypeIds::OfflineAddressCustomizationModel, field(0, "id", &R::id).strict(),
                 field(1, "address_master_id", &R::addressMasterId).strict(), field(2, "custom_label", &R::customLabel),
                 field(3, "display_position", &R::displayPosition).strict(),
                 field(4, "is_visible", &R::isVisible).strict())
        .required();
}

constexpr auto fieldsOf(Of<OfflineMasterReasonDataModel>)
{
    using R = OfflineMasterReasonDataModel;
    return table(TypeIds::OfflineMasterReasonDataModel, storedOnly(0, &R::id), storedOnly(1, &R::reasonType))
        .required();
}

constexpr auto fieldsOf(Of<OfflineShopVoidReasonDataModel>)
{
    using R = OfflineShopVoidReasonDataModel;
    return table(TypeIds::OfflineShopVoidReasonDataModel, storedOnly(0, &R::id), storedOnly(1, &R::shopId),
                 storedOnly(2, &R::reason), storedOnly(3, &R::status), storedOnly(4, &R::reasonId))
        .required();
}

constexpr auto fieldsOf(Of<OfflineVoidReasonDropdownDataModel>)
{
    using R = OfflineVoidReasonDropdownDataModel;
    // Marked field by field instead of for the whole table, because field4 may be absent or null
    // without failing the read.
    return table(TypeIds::OfflineVoidReasonDropdownDataModel, storedOnly(0, &R::id).required(),
                 storedOnly(1, &R::field1).required(), storedOnly(2, &R::field2).required(),
                 storedOnly(3, &R::status).required(), storedOnly(4, &R::field4));
}

// The two voided-ticket records share their fields.
constexpr auto voidKotTable(int typeId)
{
    using R = VoidKotFields;
    // The members are named through the base struct, and a pointer to a base member also works on
    // a derived record, so one table serves both types. A change here alters how both are stored.
    return table(typeId, storedOnly(0, &R::field0), storedOnly(1, &R::field1), storedOnly(2, &R::field2),
                 storedOnly(3, &R::field3), storedOnly(4, &R::field4), storedOnly(5, &R::field5),
                 storedOnly(6, &R::field6), storedOnly(7, &R::field7))
        .required();
}

constexpr auto fieldsOf(Of<OfflineVoidKotListModel>)
{
    // Only the type id differs from the item record below; it is what keeps the two apart in
    // storage.
    return voidKotTable(TypeIds::OfflineVoidKotListModel);
}
constexpr auto fieldsOf(Of<OfflineVoidKotItemListModel>)
{
    return voidKotTable(TypeIds::OfflineVoidKotItemListModel);
}

constexpr auto fieldsOf(Of<NotificationModel>)
{
    using R = NotificationModel;
    return table(TypeIds::NotificationModel, storedOnly(0, &R::name), storedOnly(1, &R::field1),
                 storedOnly(2, &R::field2), storedOnly(3, &R::field3), storedOnly(4, &R::id))
        .required();
}

OfflineAddressCustomizationModel OfflineAddressCustomizationModel::fromJson(const Json &json)
{
    return recordfields::fromForm<OfflineAddressCustomizationModel>(json);
}

void registerReferenceAdapters(localdb::AdapterRegistry &adapters)
{
    // Both voided-ticket types are listed although they share a table, since each has its own type
    // id. A type added here needs a fieldsOf overload above.
    recordfields::registerAdapters<OfflinePaymentMethodDataModel, OfflineAddressCustomizationModel,
                                   OfflineMasterReasonDataModel, OfflineShopVoidReasonDataModel,
                                   OfflineVoidReasonDropdownDataModel, OfflineVoidKotListModel,
                                   OfflineVoidKotItemListModel, NotificationModel>(adapters);
}

}   // namespace shop
