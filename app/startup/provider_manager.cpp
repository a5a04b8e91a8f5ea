/*
 * Keeps the shared state holders that the root of the user interface exposes, each found by its
 * C++ type. getProviders builds a fresh list of entries, a ProviderScope takes that list over, and
 * mount obtains the entries that are not lazy. A read goes through entryFor to
 * ProviderEntry::object, which obtains the holder at its first use and keeps the pointer. The
 * process has one current scope, stored as a plain pointer behind rootProviders and
 * setRootProviders, so its lifetime is up to the code that sets it.
 */
#include "startup/provider_manager.h"

#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "admin_module/coupon_module/coupon_provider.h"
#include "admin_module/feedback_system/feedback_provider.h"
#include "admin_module/free_item/controller/free_item_campaign_provider.h"
#include "admin_module/manage_outlet/manage_outlet_provider.h"
#include "admin_module/restaurant_refer/controller/restaurant_refer_provider.h"
#include "authentication/provider/login_provider.h"
#include "authentication/provider/partner_auth_provider.h"
#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/network/connectivity_provider.h"
#include "core/select_item/select_item_provider.h"
#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "core/update_checker/update_provider.h"
#include "localization/language_provider.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/reservation/reservation_provider.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "print_module/controller/printer_provider.h"
#include "settings/provider/setting_provider.h"
#include "settings/void_reason/void_reason_provider.h"
#include "weight_scale/controller/weight_scale_controller.h"

#include <QDebug>

#include <stdexcept>

// An entry made by value() already has its pointer and no m_obtain, so it comes back as it is. An
// entry from the registry runs m_obtain at the first call and answers from m_object afterwards. If
// m_obtain throws, m_object stays null and the next call tries again.
void *ProviderEntry::object()
{
    // The entry passes itself in, because the stored function captures nothing: entries are moved
    // into and within the vector, and a captured pointer to one would be left dangling.
    if (!m_object && m_obtain)
        m_object = m_obtain(*this);
    return m_object;
}

ProviderScope::ProviderScope(std::vector<ProviderEntry> entries) : m_entries(std::move(entries)) {}

void ProviderScope::mount()
{
    // A second build of the root must not obtain anything again.
    if (m_mounted)
        return;
    // Set before the loop, so a holder whose construction leads back to mount finds the work
    // already claimed. If an entry throws, the entries after it are left for their first read.
    m_mounted = true;
    for (ProviderEntry &entry : m_entries)
        if (!entry.isLazy())
            entry.object();
}

// Compares exact types, so asking for a base class of a listed holder finds nothing. With two
// entries of one type the first in the list wins.
ProviderEntry &ProviderScope::entryFor(const std::type_index &type)
{
    for (ProviderEntry &entry : m_entries)
        if (entry.type() == type)
            return entry;
    throw di::RegistryError("no state holder " + di::typeName(type) + " above this screen");
}

// Only tells whether an entry is there: unlike read, it obtains nothing and does not throw, so
// provides can be asked without building a holder.
const ProviderEntry *ProviderScope::find(const std::type_index &type) const
{
    for (const ProviderEntry &entry : m_entries)
        if (entry.type() == type)
            return &entry;
    return nullptr;
}

namespace {

// Gives a reference to the pointer itself, which lets the setter assign through it.
ProviderScope *&root()
{
    static ProviderScope *scope = nullptr;
    return scope;
}

}   // namespace

ProviderScope *rootProviders()
{
    return root();
}

// Takes no ownership: the scope must outlive its use here, or be replaced by null before it is
// destroyed.
void setRootProviders(ProviderScope *scope)
{
    root() = scope;
}

std::vector<ProviderEntry> ProviderManager::getProviders()
{
    try {
        // The holders that exist, in the root's nesting order; the others
        // join at their place as their modules arrive.
        std::vector<ProviderEntry> entries;
        entries.push_back(ProviderEntry::fromRegistry<PrinterProvider>());
        entries.push_back(ProviderEntry::fromRegistry<netsync::PosNetworkProvider>());
        entries.push_back(ProviderEntry::fromRegistry<settings::SettingProvider>());
        entries.push_back(ProviderEntry::fromRegistry<OnlineOrderProvider>());
        entries.push_back(ProviderEntry::fromRegistry<ReservationProvider>());
        entries.push_back(ProviderEntry::fromRegistry<cfd::CfdSettingsController>());
        entries.push_back(ProviderEntry::fromRegistry<LanguageProvider>());
        entries.push_back(ProviderEntry::fromRegistry<managetable::MainPageProvider>());
        entries.push_back(ProviderEntry::fromRegistry<AppImageProvider>());
        entries.push_back(ProviderEntry::fromRegistry<weightscale::WeightScaleController>());
        entries.push_back(ProviderEntry::fromRegistry<CartProvider>());
        entries.push_back(ProviderEntry::fromRegistry<CheckOutCustomerProvider>());
        // The one object needed while the list is made, as value() takes a reference. If the
        // registry cannot give it, the exception drops the entries collected so far.
        entries.push_back(ProviderEntry::value(getIt().get<ConnectivityProvider>()));
        entries.push_back(ProviderEntry::fromRegistry<settings::VoidReasonProvider>());
        entries.push_back(ProviderEntry::fromRegistry<LoginProvider>());
        entries.push_back(ProviderEntry::fromRegistry<PartnerAuthProvider>());
        entries.push_back(ProviderEntry::fromRegistry<UpdateProvider>());
        entries.push_back(ProviderEntry::fromRegistry<SelectItemProvider>());
        entries.push_back(ProviderEntry::fromRegistry<feedback::FeedbackProvider>());
        entries.push_back(ProviderEntry::fromRegistry<coupon::CouponProvider>());
        entries.push_back(ProviderEntry::fromRegistry<freeitem::FreeItemCampaignProvider>());
        entries.push_back(ProviderEntry::fromRegistry<manageoutlet::ManageOutletProvider>());
        entries.push_back(ProviderEntry::fromRegistry<restaurantrefer::RestaurantReferProvider>());
        return entries;
    } catch (const std::exception &error) {
        const QString text = QString::fromUtf8(error.what());
        qDebug().noquote() << "Error initializing providers: " + text;
        qDebug().noquote() << "Error initializing providers: " + QStringLiteral("(no stack trace)");
        // The shop is read only from open preferences, since this report can be needed before they
        // are opened.
        const QString shopId = AppPref::isOpen() ? AppPref::getShopId().value_or(QString()) : QString();
        ErrorLogger::logError(QStringLiteral("Error initializing providers: ") + text + QStringLiteral(":::"),
                              QStringLiteral("ProviderManager ") + shopId);
        // A scope made from the empty list still mounts, but a read of any holder then throws from
        // entryFor.
        return {};
    }
}
