/*
 * Fills the service registry with the back office's repositories, state holders and adapters, then
 * offers its screens and steps through the navigation registry. The registrations here are lambdas
 * that look up their own dependencies when they run, so a first request pulls in the chain behind
 * it: the coupon screen asks for its provider, that for its repository, and that for the API
 * client and the local coupon source. The item options hooks break this pattern, because setup()
 * looks them up on the spot to fill them in. The item, choice, variant, category and extra holders
 * each own a private MenuSyncProvider, while the screens and the announce step share the
 * registered one. Three small adapters let back-office classes serve interfaces that the item
 * form, the caller-id popup and the permission settings define.
 */
#include "admin_module/admin_module_setup.h"

#include "admin_module/additional_menu/repository/additional_menu_repository.h"
#include "admin_module/additional_menu/state/additional_menu_provider.h"
#include "admin_module/additional_menu/view/additional_menu_screens.h"
#include "admin_module/admin_dashboard/view/screens/admin_dashboard_screen.h"
#include "admin_module/coupon_module/coupon_provider.h"
#include "admin_module/coupon_module/coupon_steps.h"
#include "admin_module/coupon_module/data_source/coupon_local_data_source.h"
#include "admin_module/coupon_module/repository/coupon_repository.h"
#include "admin_module/coupon_module/view/coupon_screen.h"
#include "admin_module/credit_module/credit_module_setup.h"
#include "admin_module/expense/provider/expense_provider.h"
#include "admin_module/expense/view/screens/expense_screen.h"
#include "admin_module/dashboard/dashboard_setup.h"
#include "admin_module/item_deal/item_deal_setup.h"
#include "admin_module/bio_link/bio_link_setup.h"
#include "admin_module/delivery_zone/delivery_zone_setup.h"
#include "admin_module/real_time_offer/real_time_offer_setup.h"
#include "admin_module/download_qr/download_qr_setup.h"
#include "admin_module/refer_and_earn/refer_and_earn_setup.h"
#include "admin_module/restaurant_refer/restaurant_refer_setup.h"
#include "admin_module/credit_module/credit_form_setup.h"
#include "admin_module/credit_module/area/credit_area_setup.h"
#include "admin_module/credit_module/ledger/credit_ledger_setup.h"
#include "admin_module/customer_details/customer_details_setup.h"
#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "admin_module/feedback_system/feedback_provider.h"
#include "admin_module/free_item/controller/free_item_campaign_provider.h"
#include "admin_module/free_item/repository/free_item_campaign_repository.h"
#include "admin_module/manage_menu/categories/repository/manage_category_repository.h"
#include "admin_module/manage_menu/categories/state/manage_category_provider.h"
#include "admin_module/manage_menu/categories/view/select_category_dialog.h"
#include "admin_module/manage_menu/choices/repository/manage_choice_repository.h"
#include "admin_module/manage_menu/choices/state/manage_choice_controller.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/options/item_options_hooks.h"
#include "admin_module/ai_glintfold/ai_glintfold_setup.h"
#include "admin_module/ai_menu_upload/ai_menu_upload_setup.h"
#include "admin_module/manage_menu/customization/choices/choice_assignment_setup.h"
#include "admin_module/manage_menu/customization/extras/extra_assignment_setup.h"
#include "admin_module/manage_menu/extras/repository/manage_extra_repository.h"
#include "admin_module/manage_menu/extras/state/manage_extra_controller.h"
#include "admin_module/manage_menu/customization/options/item_options_setup.h"
#include "admin_module/manage_menu/customization/variants/variant_assignment_setup.h"
#include "admin_module/manage_menu/items/variant_stock/variant_stock_setup.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/screens/item_form_parts.h"
#include "admin_module/manage_menu/items/screens/item_form_setup.h"
#include "admin_module/manage_menu/items/state/manage_item_controller.h"
#include "admin_module/manage_menu/screen/manage_menu_setup.h"
#include "admin_module/manage_menu/variants/repository/manage_variant_repository.h"
#include "admin_module/manage_menu/variants/state/manage_variant_provider.h"
#include "admin_module/manage_outlet/manage_outlet_provider.h"
#include "admin_module/manage_outlet/manage_outlet_repository.h"
#include "admin_module/manage_outlet/outlet_information_provider.h"
#include "admin_module/online_order_payout/controller/online_order_payout_provider.h"
#include "admin_module/online_order_payout/view/online_order_payout_detail_screen.h"
#include "admin_module/online_order_payout/view/online_order_payout_setting_screen.h"
#include "admin_module/profile/profile_setup.h"
#include "admin_module/profile/repository/profile_repository.h"
#include "admin_module/manage_staff/manage_staff_provider.h"
#include "admin_module/manage_staff/staff_steps.h"
#include "admin_module/manage_staff/view/manage_staff_screen.h"
#include "admin_module/reports_module/print/fiscal_report_printer.h"
#include "admin_module/reports_module/reports_module_setup.h"
#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/repository/tax_repository.h"
#include "admin_module/tax_module/screens/tax_home_page.h"
#include "core/caller_id/caller_id_ports.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "print_module/controller/document_printer.h"
#include "print_module/controller/report_printer.h"
#include "shared/status/holder_status.h"
#include "settings/user_permission/permission_staff_source.h"
#include "shared/navigation/app_registry.h"

namespace admin {

namespace {

// The item form's category field opens the categories master's picker.
class CategoriesMasterPicker final : public manageitem::ItemCategoryPicker {
public:
    // Translates between the form's int ids and the text ids the categories master takes. An empty
    // result means the picker returned no selection, so the form can tell that apart from a chosen
    // category.
    QCoro::Task<std::optional<manageitem::CategoryChoice>> pick(QWidget *parent, std::optional<int> currentId) override
    {
        // Stays empty when the item has no category yet, so the picker is not given a made-up id
        // such as "0"; a current id of 12 is passed as "12". As a local of the coroutine it also
        // lives until the picker has finished.
        std::optional<QString> current;
        if (currentId)
            current = QString::number(*currentId);
        auto picking =
            managecategory::pickCategory(parent, getIt().get<managecategory::ManageCategoryProvider>(), current);
        const std::optional<managecategory::CategorySelection> picked = co_await std::move(picking);
        if (!picked)
            co_return std::nullopt;
        // The form works with int ids, so the master's id is converted here and has to fit that
        // type. The name travels with it, which spares the form a second lookup.
        co_return manageitem::CategoryChoice{int(picked->id), picked->name};
    }
};

// The caller-id popup matches calls against the customers kept on this terminal.
class StoredCallerCustomers final : public CallerCustomerSource {
public:
    // Takes a bare pointer that savedCustomers() uses without a check, so it must not be null. The
    // registration in setup() passes the address of the registered data source, which meets that
    // rule.
    explicit StoredCallerCustomers(const CustomerLocalDataSource *customers) : m_customers(customers) {}
    // Asks the data source at every call and keeps no copy here, so the popup works with whatever
    // the source returns at that moment.
    QList<shop::OfflineCustomerDataModel> savedCustomers() const override { return m_customers->getCustomers(); }

private:
    // Not owned: the registry holds the data source, which has to outlive this adapter.
    const CustomerLocalDataSource *m_customers;
};

// The permission settings list the staff store's accounts.
class StoreStaffForPermissions final : public settings::PermissionStaffSource {
public:
    // Keeps a reference to the shared staff holder instead of a list of its own. The holder must
    // therefore exist before the adapter and outlive it.
    explicit StoreStaffForPermissions(managestaff::ManageStaffProvider &staff) : m_staff(staff)
    {
        // Signal to signal: a change in the staff store is passed on as this source's own change,
        // so listeners of the interface need not know the store. Qt drops the connection when
        // either object is destroyed.
        connect(&m_staff, &managestaff::ManageStaffProvider::changed, this, &PermissionStaffSource::changed);
    }

    // Rebuilds the list from the store at each call, in the store's order; an empty store gives an
    // empty list. Callers get a copy, so changing it does not touch the accounts.
    QList<settings::PermissionStaffUser> staff() const override
    {
        QList<settings::PermissionStaffUser> out;
        // The values are matched to the fields of PermissionStaffUser by position. A change in
        // that struct's field order has to be repeated here, since two swapped fields of the same
        // type would still compile.
        for (const managestaff::StaffUserModel &user : m_staff.staffList())
            out.append({user.id, user.userName, user.firstName, user.lastName, user.userType, user.status});
        return out;
    }
    bool isLoading() const override { return m_staff.isLoading(); }
    // Hands back the store's own task, so awaiting it means awaiting the store. The fetch runs on
    // the same holder the staff screen uses, and isLoading() reports that holder's state as well.
    QCoro::Task<> fetchStaff() override { return m_staff.getAllPOSUser(); }

private:
    managestaff::ManageStaffProvider &m_staff;
};

}   // namespace

// The API client, the local store and the printing classes are looked up inside the lambdas. The
// registrations written out here therefore need them at the first lookup, not yet when this
// function runs.
void setup()
{
    di::ServiceRegistry &services = getIt();
    // One holder serves the staff screen, the driver staff step, the staff steps and the
    // permission settings, so they all work on the same accounts. Making it a factory would give
    // each of them a separate list.
    services.registerLazySingleton<managestaff::ManageStaffProvider>([] {
        return std::make_unique<managestaff::ManageStaffProvider>(getIt().get<ApiClient>(),
                                                                  getIt().get<localdb::LocalStore>());
    });
    services.registerLazySingleton<manageoutlet::ManageOutletRepository>(
        [] { return std::make_unique<manageoutlet::ManageOutletRepository>(); });
    services.registerLazySingleton<manageoutlet::ManageOutletProvider>(
        [] { return std::make_unique<manageoutlet::ManageOutletProvider>(); });
    // A new form state for every outlet form; it takes no repository yet.
    services.registerFactory<manageoutlet::OutletInformationProvider>([] {
        // The result is dropped on purpose: the call makes sure the shared repository is built
        // before the form state. The first form builds it, later forms find it ready.
        getIt().get<manageoutlet::ManageOutletRepository>();
        return std::make_unique<manageoutlet::OutletInformationProvider>();
    });
    services.registerLazySingleton<additionalmenu::AdditionalMenuRepository>(
        [] { return std::make_unique<additionalmenu::AdditionalMenuRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<additionalmenu::AdditionalMenuProvider>([] {
        return std::make_unique<additionalmenu::AdditionalMenuProvider>(
            getIt().get<additionalmenu::AdditionalMenuRepository>());
    });
    services.registerLazySingleton<feedback::FeedbackProvider>(
        [] { return std::make_unique<feedback::FeedbackProvider>(); });
    services.registerLazySingleton<freeitem::FreeItemCampaignRepository>(
        [] { return std::make_unique<freeitem::FreeItemCampaignRepository>(); });
    // The holder keeps no repository; it is resolved first all the same.
    services.registerLazySingleton<freeitem::FreeItemCampaignProvider>([] {
        getIt().get<freeitem::FreeItemCampaignRepository>();
        return std::make_unique<freeitem::FreeItemCampaignProvider>();
    });
    services.registerLazySingleton<profile::ProfileRepository>(
        [] { return std::make_unique<profile::ProfileRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<payout::OnlineOrderPayoutRepository>(
        [] { return std::make_unique<payout::OnlineOrderPayoutRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<payout::OnlineOrderPayoutProvider>([] {
        return std::make_unique<payout::OnlineOrderPayoutProvider>(getIt().get<profile::ProfileRepository>(),
                                                                   getIt().get<payout::OnlineOrderPayoutRepository>());
    });
    // Looking up the staff holder inside the lambda builds it first if needed, which the adapter
    // relies on because its constructor connects to the holder's signal at once.
    services.registerLazySingleton<settings::PermissionStaffSource>(
        [] { return std::make_unique<StoreStaffForPermissions>(getIt().get<managestaff::ManageStaffProvider>()); });
    // Over a box the start has opened.
    services.registerLazySingleton<CustomerLocalDataSource>([] {
        // The box is fetched when the data source is first looked up, so that lookup must not
        // happen before the local store has opened it.
        return std::make_unique<CustomerLocalDataSource>(
            getIt().get<localdb::LocalStore>().box<shop::OfflineCustomerDataModel>(
                QString::fromLatin1(shop::kCustomerBox)));
    });
    services.registerLazySingleton<coupon::CouponLocalDataSource>([] {
        return std::make_unique<coupon::CouponLocalDataSource>(
            getIt().get<localdb::LocalStore>().box<shop::CouponModel>(QString::fromLatin1(shop::kCouponBox)));
    });
    // Joins the remote and the local side of coupons: the repository gets the API client and the
    // source over the coupon box, and the provider below sees neither of them directly.
    services.registerLazySingleton<coupon::CouponRepository>([] {
        return std::make_unique<coupon::CouponRepository>(getIt().get<ApiClient>(),
                                                          getIt().get<coupon::CouponLocalDataSource>());
    });
    // The voucher and the drawer go through printing when it is set up.
    services.registerLazySingleton<expense::ExpenseProvider>([] {
        // find() gives a pointer that may be null, where get() gives a reference, so expenses can
        // be used without printing. Both lookups happen once, when the holder is built; a printer
        // registered after that would not reach it.
        return std::make_unique<expense::ExpenseProvider>(
            getIt().get<ApiClient>(), getIt().find<print::ReportPrinter>(), getIt().find<PrinterStatus>());
    });
    services.registerLazySingleton<coupon::CouponProvider>(
        [] { return std::make_unique<coupon::CouponProvider>(getIt().get<coupon::CouponRepository>()); });
    // The address is taken from a reference the registry returns, so the adapter never receives
    // null.
    services.registerLazySingleton<CallerCustomerSource>(
        [] { return std::make_unique<StoredCallerCustomers>(&getIt().get<CustomerLocalDataSource>()); });
    // Uses get() for the document printer, unlike the expense holder above, so printing has to be
    // registered before the first lookup of this one.
    services.registerLazySingleton<reports::FiscalReportPrinter>(
        [] { return std::make_unique<reports::FiscalReportPrinter>(getIt().get<print::DocumentPrinter>()); });

    // One repository stands behind every MenuSyncProvider created here, the shared one and the
    // private ones alike. What the private instances keep apart is the provider's own state, not
    // the access to the server.
    services.registerLazySingleton<menusync::MenuSyncRepository>(
        [] { return std::make_unique<menusync::MenuSyncRepository>(getIt().get<ApiClient>()); });
    // The instance the screens share; holders built later get their own.
    services.registerLazySingleton<menusync::MenuSyncProvider>(
        [] { return std::make_unique<menusync::MenuSyncProvider>(getIt().get<menusync::MenuSyncRepository>()); });

    services.registerLazySingleton<manageitem::ManageItemRepository>(
        [] { return std::make_unique<manageitem::ManageItemRepository>(getIt().get<ApiClient>()); });
    // The private MenuSyncProvider is created first because the controller takes a reference to it
    // in its constructor. It starts without a parent, since its future owner does not exist yet.
    services.registerLazySingleton<manageitem::ManageItemController>([] {
        auto *menuSync = new menusync::MenuSyncProvider(getIt().get<menusync::MenuSyncRepository>());
        auto controller = std::make_unique<manageitem::ManageItemController>(
            getIt().get<manageitem::ManageItemRepository>(), *menuSync);
        // Makes the controller the owner. QObject deletes children in its base destructor, after
        // the controller's own destructor body and members are done, so the reference stays valid
        // throughout. Without this line nothing would ever delete the object.
        menuSync->setParent(controller.get());
        return controller;
    });
    services.registerLazySingleton<managechoice::ManageChoiceRepository>(
        [] { return std::make_unique<managechoice::ManageChoiceRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<managechoice::ManageChoiceController>([] {
        // Own instance for the choices, built and handed over as for the items above, so its state
        // is not mixed with that of the item controller or the screens.
        auto *menuSync = new menusync::MenuSyncProvider(getIt().get<menusync::MenuSyncRepository>());
        auto controller = std::make_unique<managechoice::ManageChoiceController>(
            getIt().get<managechoice::ManageChoiceRepository>(), *menuSync);
        menuSync->setParent(controller.get());
        return controller;
    });
    services.registerLazySingleton<managevariant::ManageVariantRepository>(
        [] { return std::make_unique<managevariant::ManageVariantRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<managevariant::ManageVariantProvider>([] {
        auto *menuSync = new menusync::MenuSyncProvider(getIt().get<menusync::MenuSyncRepository>());
        auto provider = std::make_unique<managevariant::ManageVariantProvider>(
            getIt().get<managevariant::ManageVariantRepository>(), *menuSync);
        // The order matters here as well: the provider must exist before it can become the parent,
        // and the raw pointer has no owner until this call.
        menuSync->setParent(provider.get());
        return provider;
    });

    services.registerLazySingleton<managecategory::ManageCategoryRepository>(
        [] { return std::make_unique<managecategory::ManageCategoryRepository>(getIt().get<ApiClient>()); });
    // Besides its private MenuSyncProvider this holder also takes the sync repository itself. Both
    // lookups return the same registered repository, so the two paths do not diverge.
    services.registerLazySingleton<managecategory::ManageCategoryProvider>([] {
        auto *menuSync = new menusync::MenuSyncProvider(getIt().get<menusync::MenuSyncRepository>());
        auto provider = std::make_unique<managecategory::ManageCategoryProvider>(
            getIt().get<managecategory::ManageCategoryRepository>(), *menuSync,
            getIt().get<menusync::MenuSyncRepository>());
        menuSync->setParent(provider.get());
        return provider;
    });

    manageitem::setupItemForm();
    manageitem::setupVariantAssignment();
    manageitem::setupVariantStock();
    aimenu::setupAiMenuUpload();
    aiglintfold::setupAiGlintfold();
    reports::setupReportsModule();
    dashboard::setupDashboard();
    credit::setupCreditFormModule();
    customerdetails::setupCustomerDetails();
    credit::setupCreditModule();
    credit::setupCreditAreaModule();
    credit::setupCreditLedgerModule();
    // Has to come before the lookup below, which needs the hooks object to be registered already.
    // Moving this call further down would leave nothing to fill in.
    manageitem::setupItemOptions();
    // The item options screen opens the choice group and extra category assignments.
    manageitem::ItemOptionsHooks &options = getIt().get<manageitem::ItemOptionsHooks>();
    // Set on the registered hooks object, so whoever looks the hooks up later gets these
    // functions. The lambda captures nothing and can outlive setup(). The request is taken by
    // value and so stays in the coroutine until the dialog is finished, even if the caller's copy
    // is gone.
    options.pickChoices = [](QWidget *parent, manageitem::AssignmentRequest<manageitem::AssignedChoiceModel> request)
        -> QCoro::Task<std::optional<QList<manageitem::AssignedChoiceModel>>> {
        auto picking = manageitem::openChoiceAssignment(parent, request.itemId, request.itemName, request.current,
                                                        request.saveOnAssign);
        // The answer is passed on unchanged, so the caller can still tell no answer from an empty
        // list of assigned groups.
        co_return co_await std::move(picking);
    };
    // Same bridge for the extra categories. The request's saveOnAssign flag is passed through
    // untouched, so whether the assignment is saved at once stays the decision of the screen that
    // asks.
    options.pickExtras = [](QWidget *parent, manageitem::AssignmentRequest<manageitem::AssignedExtraModel> request)
        -> QCoro::Task<std::optional<QList<manageitem::AssignedExtraModel>>> {
        auto picking = manageitem::openExtraAssignment(parent, request.itemId, request.itemName, request.current,
                                                       request.saveOnAssign);
        co_return co_await std::move(picking);
    };
    // The item form picks its category from the categories master.
    services.registerLazySingleton<manageitem::ItemCategoryPicker>(
        [] { return std::unique_ptr<manageitem::ItemCategoryPicker>(std::make_unique<CategoriesMasterPicker>()); });

    services.registerLazySingleton<manageextra::ManageExtraRepository>(
        [] { return std::make_unique<manageextra::ManageExtraRepository>(getIt().get<ApiClient>()); });
    // A new holder for every visit of the extras tab, with its own notice.
    services.registerFactory<manageextra::ManageExtraController>([] {
        // Each controller the factory makes gets its own MenuSyncProvider, which goes away with
        // it. The repositories behind them are shared, so a new visit starts with fresh state but
        // not with a new connection to the data.
        auto *menuSync = new menusync::MenuSyncProvider(getIt().get<menusync::MenuSyncRepository>());
        // Per-size prices are offered for the variant masters of the outlet.
        manageextra::ExtraSizeSource sizes = [](QString outletId) -> QCoro::Task<QList<manageextra::ExtraSize>> {
            // The repository is looked up at each call instead of being captured, so the function
            // can be stored in the controller without holding a reference. The outlet id is a
            // by-value parameter and therefore survives the wait for the variants.
            auto loading = getIt().get<managevariant::ManageVariantRepository>().getVariants(outletId);
            const QList<managevariant::ManageVariantModel> variants = co_await std::move(loading);
            // Gives one size per variant master, in the order received: three variants make three
            // sizes, and an outlet without variants gives an empty list. Duplicate sizes are not
            // merged.
            QList<manageextra::ExtraSize> out;
            for (const managevariant::ManageVariantModel &variant : variants)
                out.append({variant.sizeId, variant.sizeName});
            co_return out;
        };
        auto controller = std::make_unique<manageextra::ManageExtraController>(
            getIt().get<manageextra::ManageExtraRepository>(), *menuSync, std::move(sizes));
        // After this the controller owns its MenuSyncProvider, so dropping the controller at the
        // end of a visit releases both.
        menuSync->setParent(controller.get());
        return controller;
    });

    services.registerLazySingleton<tax::TaxRepository>(
        [] { return std::make_unique<tax::TaxRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<tax::TaxProvider>(
        [] { return std::make_unique<tax::TaxProvider>(getIt().get<tax::TaxRepository>()); });

    // From here on the code fills the navigation registry. The screen lambdas return a new widget
    // without a parent, and nothing here keeps the pointer, so the receiver has to take ownership.
    // The state holders stay in the service registry and outlast a closed screen.
    nav::Registry &registry = nav::registry();
    registry.provide<nav::Id::TaxSettings>([] {
        return new tax::TaxHomePage(getIt().get<tax::TaxProvider>(), getIt().get<menusync::MenuSyncProvider>());
    });
    registry.provide<nav::Id::AnnounceMenuChange>([] {
        // Starts the announcement and does not wait for it. A QCoro task begins running when it is
        // called and goes on after its handle is dropped, so navigation is not held up, but the
        // outcome does not reach the caller.
        auto announcing = getIt().get<menusync::MenuSyncProvider>().updateMenuChange();
        Q_UNUSED(announcing);
    });
    managemenu::setupManageMenuScreen();
    registry.provide<nav::Id::AdminDashboard>([] { return new AdminDashboardScreen; });
    // The settings screen gets a function that builds the detail screen on demand, each time a new
    // one over the same holder. Capturing payouts by reference is valid after the outer lambda
    // returns, because it refers to the registered holder and not to a local object.
    registry.provide<nav::Id::OnlineOrderPayoutSettings>([]() -> QWidget * {
        auto &payouts = getIt().get<payout::OnlineOrderPayoutProvider>();
        return new payout::OnlineOrderPayoutSettingScreen(
            payouts, [&payouts]() -> QWidget * { return new payout::OnlineOrderPayoutDetailScreen(payouts); });
    });
    // Both pointers are addresses of objects the registry owns, so they are not null and the
    // screen must not delete them.
    registry.provide<nav::Id::AdditionalMenu>([] {
        return new additionalmenu::AdditionalMenuScreen(
            {&getIt().get<additionalmenu::AdditionalMenuProvider>(), &getIt().get<menusync::MenuSyncProvider>()});
    });
    itemdeal::setupItemDeals();
    deliveryzone::setupDeliveryZones();
    profile::setupProfile();
    realtimeoffer::setupRealTimeOffers();
    biolink::setupBioLink();
    downloadqr::setupDownloadQr();
    referearn::setupReferAndEarn();
    restaurantrefer::setupRestaurantRefer();
    registry.provide<nav::Id::ManageStaff>(
        [] { return new managestaff::ManageStaffScreen(getIt().get<managestaff::ManageStaffProvider>()); });
    // A step without a screen: it loads the drivers into the shared staff holder and returns
    // nothing, so users of that same holder see the result.
    registry.provide<nav::Id::LoadDriverStaff>(
        [] { getIt().get<managestaff::ManageStaffProvider>().loadDriverStaffFromHive(); });
    registry.provide<nav::Id::Expenses>(
        [] { return new expense::ExpenseScreen(getIt().get<expense::ExpenseProvider>()); });
    registry.provide<nav::Id::Coupons>([] { return new coupon::CouponScreen(getIt().get<coupon::CouponProvider>()); });
    // The steps receive a function instead of the provider, which keeps setup() from building it.
    // The return type is spelled out because a lambda would otherwise deduce a plain value and try
    // to copy the provider instead of returning the shared one.
    coupon::addCouponSteps(registry,
                           []() -> coupon::CouponProvider & { return getIt().get<coupon::CouponProvider>(); });
    // Same pattern for the staff steps: the holder is looked up when a step needs it, and the
    // explicit reference type makes the steps work on the holder the staff screen shows.
    managestaff::addStaffSteps(registry, []() -> managestaff::ManageStaffProvider & {
        return getIt().get<managestaff::ManageStaffProvider>();
    });
}

}   // namespace admin
