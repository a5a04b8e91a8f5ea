#include "local_database_source/models/shop/reference_models.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"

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

OfflinePaymentMethodDataModel OfflinePaymentMethodDataModel::creditAccount(int shopId)
{
    OfflinePaymentMethodDataModel method;
    method.id = -1;
    method.shopId = shopId;
    method.paymentMethodName = QStringLiteral("Credit Account");
    method.status = 1;
    return method;
}

QList<OfflinePaymentMethodDataModel> settlementMethods(QList<OfflinePaymentMethodDataModel> stored,
                                                       bool creditAccounts, int shopId)
{
    if (!creditAccounts)
        return stored;
    const OfflinePaymentMethodDataModel credit = OfflinePaymentMethodDataModel::creditAccount(shopId);
    const bool present = std::any_of(stored.cbegin(), stored.cend(), [&](const OfflinePaymentMethodDataModel &m) {
        return m.paymentMethodName.compare(credit.paymentMethodName, Qt::CaseInsensitive) == 0;
    });
    if (!present)
        stored.append(credit);
    return stored;
}

namespace {

int strictInteger(const Json &json, const char *key) { return textform::strictInteger(textform::at(json, key), key); }

} // namespace

OfflineAddressCustomizationModel OfflineAddressCustomizationModel::fromJson(const Json &json)
{
    OfflineAddressCustomizationModel field;
    field.id = strictInteger(json, "id");
    field.addressMasterId = strictInteger(json, "address_master_id");
    field.customLabel = textform::text(json, "custom_label");
    field.displayPosition = strictInteger(json, "display_position");
    field.isVisible = strictInteger(json, "is_visible");
    return field;
}

QList<OfflineAddressCustomizationModel> addressFieldsInOrder(QList<OfflineAddressCustomizationModel> fields)
{
    std::stable_sort(fields.begin(), fields.end(), [](const auto &a, const auto &b) {
        return a.displayPosition < b.displayPosition;
    });
    return fields;
}

QList<OfflineShopVoidReasonDataModel> voidReasonsOfShop(const QList<OfflineShopVoidReasonDataModel> &reasons,
                                                        const QString &shopId)
{
    QList<OfflineShopVoidReasonDataModel> out;
    for (const OfflineShopVoidReasonDataModel &reason : reasons) {
        if (QString::number(reason.shopId) == shopId)
            out.append(reason);
    }
    return out;
}

OfflinePaymentMethodDataModelAdapter::OfflinePaymentMethodDataModelAdapter()
    : RecordAdapter(localdb::TypeIds::OfflinePaymentMethodDataModel)
{
}
OfflinePaymentMethodDataModel OfflinePaymentMethodDataModelAdapter::read(localdb::FieldReader &in) const
{
    OfflinePaymentMethodDataModel r;
    r.id = in.req<int>(0);
    r.shopId = in.req<int>(1);
    r.paymentMethodName = in.req<QString>(2);
    r.status = in.req<int>(3);
    r.createdDate = in.req<QDateTime>(4);
    return r;
}
void OfflinePaymentMethodDataModelAdapter::write(localdb::FieldWriter &out, const OfflinePaymentMethodDataModel &r) const
{
    out.put(0, r.id);
    out.put(1, r.shopId);
    out.put(2, r.paymentMethodName);
    out.put(3, r.status);
    out.put(4, r.createdDate);
}

OfflineAddressCustomizationModelAdapter::OfflineAddressCustomizationModelAdapter()
    : RecordAdapter(localdb::TypeIds::OfflineAddressCustomizationModel)
{
}
OfflineAddressCustomizationModel OfflineAddressCustomizationModelAdapter::read(localdb::FieldReader &in) const
{
    OfflineAddressCustomizationModel r;
    r.id = in.req<int>(0);
    r.addressMasterId = in.req<int>(1);
    r.customLabel = in.req<QString>(2);
    r.displayPosition = in.req<int>(3);
    r.isVisible = in.req<int>(4);
    return r;
}
void OfflineAddressCustomizationModelAdapter::write(localdb::FieldWriter &out,
                                                    const OfflineAddressCustomizationModel &r) const
{
    out.put(0, r.id);
    out.put(1, r.addressMasterId);
    out.put(2, r.customLabel);
    out.put(3, r.displayPosition);
    out.put(4, r.isVisible);
}

OfflineMasterReasonDataModelAdapter::OfflineMasterReasonDataModelAdapter()
    : RecordAdapter(localdb::TypeIds::OfflineMasterReasonDataModel)
{
}
OfflineMasterReasonDataModel OfflineMasterReasonDataModelAdapter::read(localdb::FieldReader &in) const
{
    OfflineMasterReasonDataModel r;
    r.id = in.req<int>(0);
    r.reasonType = in.req<QString>(1);
    return r;
}
void OfflineMasterReasonDataModelAdapter::write(localdb::FieldWriter &out, const OfflineMasterReasonDataModel &r) const
{
    out.put(0, r.id);
    out.put(1, r.reasonType);
}

OfflineShopVoidReasonDataModelAdapter::OfflineShopVoidReasonDataModelAdapter()
    : RecordAdapter(localdb::TypeIds::OfflineShopVoidReasonDataModel)
{
}
OfflineShopVoidReasonDataModel OfflineShopVoidReasonDataModelAdapter::read(localdb::FieldReader &in) const
{
    OfflineShopVoidReasonDataModel r;
    r.id = in.req<int>(0);
    r.shopId = in.req<int>(1);
    r.reason = in.req<QString>(2);
    r.status = in.req<int>(3);
    r.reasonId = in.req<int>(4);
    return r;
}
void OfflineShopVoidReasonDataModelAdapter::write(localdb::FieldWriter &out,
                                                  const OfflineShopVoidReasonDataModel &r) const
{
    out.put(0, r.id);
    out.put(1, r.shopId);
    out.put(2, r.reason);
    out.put(3, r.status);
    out.put(4, r.reasonId);
}

OfflineVoidReasonDropdownDataModelAdapter::OfflineVoidReasonDropdownDataModelAdapter()
    : RecordAdapter(localdb::TypeIds::OfflineVoidReasonDropdownDataModel)
{
}
OfflineVoidReasonDropdownDataModel OfflineVoidReasonDropdownDataModelAdapter::read(localdb::FieldReader &in) const
{
    OfflineVoidReasonDropdownDataModel r;
    r.id = in.req<int>(0);
    r.field1 = in.req<int>(1);
    r.field2 = in.req<QString>(2);
    r.status = in.req<int>(3);
    r.field4 = in.get(4, 0);
    return r;
}
void OfflineVoidReasonDropdownDataModelAdapter::write(localdb::FieldWriter &out,
                                                      const OfflineVoidReasonDropdownDataModel &r) const
{
    out.put(0, r.id);
    out.put(1, r.field1);
    out.put(2, r.field2);
    out.put(3, r.status);
    out.put(4, r.field4);
}

namespace {

void readVoidKot(localdb::FieldReader &in, VoidKotFields &r)
{
    r.field0 = in.req<localdb::Map>(0);
    r.field1 = in.req<bool>(1);
    r.field2 = in.req<QString>(2);
    r.field3 = in.req<QString>(3);
    r.field4 = in.req<QString>(4);
    r.field5 = in.req<QString>(5);
    r.field6 = in.req<QString>(6);
    r.field7 = in.opt<QDateTime>(7);
}

void writeVoidKot(localdb::FieldWriter &out, const VoidKotFields &r)
{
    out.put(0, r.field0);
    out.put(1, r.field1);
    out.put(2, r.field2);
    out.put(3, r.field3);
    out.put(4, r.field4);
    out.put(5, r.field5);
    out.put(6, r.field6);
    out.put(7, r.field7);
}

} // namespace

OfflineVoidKotListModelAdapter::OfflineVoidKotListModelAdapter() : RecordAdapter(localdb::TypeIds::OfflineVoidKotListModel)
{
}
OfflineVoidKotListModel OfflineVoidKotListModelAdapter::read(localdb::FieldReader &in) const
{
    OfflineVoidKotListModel r;
    readVoidKot(in, r);
    return r;
}
void OfflineVoidKotListModelAdapter::write(localdb::FieldWriter &out, const OfflineVoidKotListModel &r) const
{
    writeVoidKot(out, r);
}

OfflineVoidKotItemListModelAdapter::OfflineVoidKotItemListModelAdapter()
    : RecordAdapter(localdb::TypeIds::OfflineVoidKotItemListModel)
{
}
OfflineVoidKotItemListModel OfflineVoidKotItemListModelAdapter::read(localdb::FieldReader &in) const
{
    OfflineVoidKotItemListModel r;
    readVoidKot(in, r);
    return r;
}
void OfflineVoidKotItemListModelAdapter::write(localdb::FieldWriter &out, const OfflineVoidKotItemListModel &r) const
{
    writeVoidKot(out, r);
}

NotificationModelAdapter::NotificationModelAdapter() : RecordAdapter(localdb::TypeIds::NotificationModel) {}
NotificationModel NotificationModelAdapter::read(localdb::FieldReader &in) const
{
    NotificationModel r;
    r.name = in.req<QString>(0);
    r.field1 = in.req<QString>(1);
    r.field2 = in.req<bool>(2);
    r.field3 = in.req<QString>(3);
    r.id = in.opt<int>(4);
    return r;
}
void NotificationModelAdapter::write(localdb::FieldWriter &out, const NotificationModel &r) const
{
    out.put(0, r.name);
    out.put(1, r.field1);
    out.put(2, r.field2);
    out.put(3, r.field3);
    out.put(4, r.id);
}

void registerReferenceAdapters(localdb::AdapterRegistry &adapters)
{
    adapters.registerAdapter<OfflinePaymentMethodDataModelAdapter>();
    adapters.registerAdapter<OfflineAddressCustomizationModelAdapter>();
    adapters.registerAdapter<OfflineMasterReasonDataModelAdapter>();
    adapters.registerAdapter<OfflineShopVoidReasonDataModelAdapter>();
    adapters.registerAdapter<OfflineVoidReasonDropdownDataModelAdapter>();
    adapters.registerAdapter<OfflineVoidKotListModelAdapter>();
    adapters.registerAdapter<OfflineVoidKotItemListModelAdapter>();
    adapters.registerAdapter<NotificationModelAdapter>();
}

} // namespace shop
