/*
 * Reads and replaces the shop's stored address fields in one box of the local store. Both readers
 * go through addressBox, which throws on a closed box, and leave order and filtering to the shop
 * helpers. putAll opens the box itself, so it does not depend on an earlier opening.
 */
#include "settings/address_customization/address_customization_local_data_source.h"

#include "core/local_db/local_store.h"

#include <stdexcept>

namespace settings {

namespace {

localdb::TypedBox<shop::OfflineAddressCustomizationModel> addressBox(localdb::LocalStore &store)
{
    auto box = store.box<shop::OfflineAddressCustomizationModel>(QString::fromLatin1(shop::kAddressCustomizationBox));
    if (!box.isOpen())
        throw std::runtime_error(std::string("box not open: ") + shop::kAddressCustomizationBox);
    return box;
}

}   // namespace

QList<shop::OfflineAddressCustomizationModel> AddressCustomizationLocalDataSource::getAll() const
{
    return shop::addressFieldsInOrder(addressBox(m_store).values());
}

localdb::Status
AddressCustomizationLocalDataSource::putAll(const QList<shop::OfflineAddressCustomizationModel> &fields) const
{
    const QString name = QString::fromLatin1(shop::kAddressCustomizationBox);
    // A failed open is returned as a status before replaceById is reached, so no stored field has
    // been touched by then.
    if (const localdb::Result<localdb::Box *> opened = m_store.openBox(name); !opened)
        return localdb::Status::failure(opened.error());
    return shop::replaceById(m_store.box<shop::OfflineAddressCustomizationModel>(name), fields);
}

QList<shop::OfflineAddressCustomizationModel> AddressCustomizationLocalDataSource::getEnableFields() const
{
    return shop::visibleAddressFieldsInOrder(addressBox(m_store).values());
}

}   // namespace settings
