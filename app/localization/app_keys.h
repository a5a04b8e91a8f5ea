/*
 * Gives the user interface typed access to translated texts, so that a misspelled getter fails to
 * compile where a misspelled key would not. Callers usually start at AppKeys, take a holder and
 * read a getter, which looks its key up through tr. Texts with values are declared as ordinary
 * methods and go through fillTokens in the source file. Apart from FreeOfferKeys the holders have
 * no data, so making one costs nothing and a text read again after a language change is looked up
 * again. A caller that stores the returned QString keeps the old wording.
 */
#pragma once

#include "localization/app_localizations.h"

#include <QString>

#include <initializer_list>
#include <utility>

// Key holders: one class per translation module, spelling that module's keys
// in one place. Each getter translates at the moment it is read; the
// templated methods fill brace tokens ("{name}") after translation.
namespace l10n {

// Replaces each token in turn on the growing text, so a value that itself
// holds a later token gets that token filled too.
QString fillTokens(QString text, std::initializer_list<std::pair<const char *, QString>> values);

// Defines one const getter for one key. QStringLiteral needs the key to be a string literal, so a
// variable cannot be passed. The call is written ::l10n::tr in full so that a member named tr in a
// holder could not take its place. The macro is undefined after the last holder and does not reach
// the files that include this header.
#define TABLORIX_L10N_KEY(getter, key)                                                                                 \
    QString getter() const                                                                                             \
    {                                                                                                                  \
        return ::l10n::tr(QStringLiteral(key));                                                                        \
    }

// These keys carry no module prefix. Other holders have getters of the same name with their own
// keys: status is "status" here but "online_order_status" in OnlineOrderKeys, so swapping the
// holder in a call changes the key without a compile error.
class CommonKeys {
public:
    TABLORIX_L10N_KEY(name, "name")
    TABLORIX_L10N_KEY(status, "status")
    TABLORIX_L10N_KEY(somethingWentWrongPleaseTryAgain, "something_went_wrong_please_try_again")
    TABLORIX_L10N_KEY(pleaseCheckYourInternetConnection, "please_check_your_internet_connection")
    TABLORIX_L10N_KEY(youDoNotHaveAccess, "you_do_not_have_access")
    TABLORIX_L10N_KEY(totalAmount, "total_amount")
};

// The keys here have no prefix either, so they share one plain set of names with CommonKeys and
// must not collide with it.
class AdditionalMenuKeys {
public:
    TABLORIX_L10N_KEY(addAdditionalMenu, "add_additional_menu")
    TABLORIX_L10N_KEY(menuInformation, "menu_information")
    TABLORIX_L10N_KEY(availableFor, "available_for")
};

class AdminDashboardKeys {
public:
    TABLORIX_L10N_KEY(quickSetup, "quick_setup")
    TABLORIX_L10N_KEY(operations, "operations")
    TABLORIX_L10N_KEY(manageExpenses, "manage_expenses")
    TABLORIX_L10N_KEY(confirmExit, "confirm_exit")
    TABLORIX_L10N_KEY(availableOnWebAdmin, "available_on_web_admin")
    TABLORIX_L10N_KEY(thisFeatureIsNotAvailableInThePosApp, "this_feature_is_not_available_in_the_pos_app")
    TABLORIX_L10N_KEY(youCanManageItFromOurWebAdminPanel, "you_can_manage_it_from_our_web_admin_panel")
    TABLORIX_L10N_KEY(goToAdminPanel, "go_to_admin_panel")
};

// The prefixes differ within this holder: one key has none and the other starts with "signup_". A
// key cannot be worked out from the class name.
class AuthKeys {
public:
    TABLORIX_L10N_KEY(passwordResetSuccessfully, "password_reset_successfully")
    TABLORIX_L10N_KEY(failedToSetPassword, "signup_failed_to_set_password")
};

class CouponCodeKeys {
public:
    TABLORIX_L10N_KEY(discountCoupon, "discount_coupon")
    TABLORIX_L10N_KEY(enterCouponCode, "enter_coupon_code")
    TABLORIX_L10N_KEY(deleteCouponConfirm, "delete_coupon_confirm")
};

// The getters drop the "expense_" part of the key. ItemDealKeys also has an updatedSuccessfully,
// under a different key.
class ExpenseKeys {
public:
    TABLORIX_L10N_KEY(updatedSuccessfully, "expense_updated_successfully")
    TABLORIX_L10N_KEY(deletedFailed, "expense_deleted_failed")
};

class ManageStaffKeys {
public:
    TABLORIX_L10N_KEY(id, "manage_staff_id")
    TABLORIX_L10N_KEY(usernameAlreadyExists, "manage_staff_username_already_exists")
};

class OnlineOrderKeys {
public:
    TABLORIX_L10N_KEY(status, "online_order_status")
    TABLORIX_L10N_KEY(pleaseSelectAPaymentMethod, "online_order_please_select_a_payment_method")
    TABLORIX_L10N_KEY(refundOrder, "online_order_refund_order")
    TABLORIX_L10N_KEY(refundOrderReasonLabel, "online_order_refund_order_reason_label")
    TABLORIX_L10N_KEY(refund, "online_order_refund")
    TABLORIX_L10N_KEY(voidOrder, "online_order_void_order")
    TABLORIX_L10N_KEY(voidOrderConfirmMessage, "online_order_void_order_confirm_message")
    TABLORIX_L10N_KEY(no, "online_order_no")
    TABLORIX_L10N_KEY(yes, "online_order_yes")
};

class ReportKeys {
public:
    TABLORIX_L10N_KEY(typeOfOrder, "type_of_order")
    TABLORIX_L10N_KEY(numbersOfOrders, "numbers_of_orders")
    TABLORIX_L10N_KEY(totalSales, "total_sales")
    TABLORIX_L10N_KEY(getData, "get_data")
};

// The key prefix is "setting_" in the singular, unlike the class name.
class SettingsKeys {
public:
    TABLORIX_L10N_KEY(status, "setting_status")
    TABLORIX_L10N_KEY(chargesUpdatedSuccessfully, "setting_charges_updated_successfully")
    TABLORIX_L10N_KEY(enterReason, "setting_enter_reason")
    TABLORIX_L10N_KEY(reasonCannotBeEmpty, "setting_reason_cannot_be_empty")
};

class TaxKeys {
public:
    TABLORIX_L10N_KEY(taxAdded, "tax_added")
    TABLORIX_L10N_KEY(taxAmount, "tax_amount")
    TABLORIX_L10N_KEY(failedToAddTaxPleaseTryAgain, "failed_to_add_tax_please_try_again")
};

class VideoKeys {
public:
    TABLORIX_L10N_KEY(configurePrinter, "video_configure_printer")
};

// The 170 is part of both the getter name and the key, so a different limit needs a new key and
// not just a new translation.
class RestaurantProfileKeys {
public:
    TABLORIX_L10N_KEY(logoShouldBeAtLeast170Pixels, "restaurant_profile_logo_should_be_at_least_170_pixels")
};

class ManageTableKeys {
public:
    TABLORIX_L10N_KEY(floorName, "manage_table_floor_name")
    TABLORIX_L10N_KEY(syncTablesSuccessfully, "manage_table_sync_tables_successfully")
};

class WebsiteBuilderKeys {
public:
    TABLORIX_L10N_KEY(title, "website_builder_title")
    TABLORIX_L10N_KEY(preview, "website_builder_preview")
};

// Also spells the stock and batch texts (no holder is named after the
// inventory module).
class ManageMenuKeys {
public:
    // This module's prefix is "managemenu_" without an inner underscore, unlike "manage_table_" or
    // "manage_staff_".
    TABLORIX_L10N_KEY(status, "managemenu_status")
    TABLORIX_L10N_KEY(categoryUpdatedSuccessfully, "managemenu_category_updated_successfully")

    QString cannotRemoveStockedVariant(const QString &names) const;
    QString setUpStockFor(const QString &name) const;
    // done comes before total. Both are texts, so swapped arguments compile and simply give a
    // wrong sentence.
    QString variantsSetUpCount(const QString &done, const QString &total) const;
    QString variantStockSummary(const QString &stock, const QString &alert) const;
    QString variantAlertSummary(const QString &alert) const;
    // quantity and unit are separate arguments, which lets the translation decide where the unit
    // stands.
    QString batchesExceedStock(const QString &quantity, const QString &unit) const;
    // total follows the unit although it is also an amount; the unit belongs in second place.
    QString assignRemainingStock(const QString &quantity, const QString &unit, const QString &total) const;
    QString batchNumbered(const QString &number) const;
    QString allStockInBatch(const QString &quantity) const;
    QString addRemaining(const QString &quantity) const;
    QString earliestExpiry(const QString &date) const;
    // count comes first and quantity second, and the types do not tell them apart.
    QString batchesAllAssigned(const QString &count, const QString &quantity) const;
    QString batchesNeedUpdate(const QString &batched, const QString &stock) const;
    QString batchCount(const QString &count) const;
    QString noBatchesYet(const QString &quantity) const;
    QString conversionCostPer(const QString &unit) const;
    // Takes the selling unit first, while conversionCrossDimension below takes the purchase unit
    // first. Check the order when moving a call from one to the other.
    QString conversionCustom(const QString &selling, const QString &purchase) const;
    QString conversionCrossDimension(const QString &purchase, const QString &selling) const;
    // The arguments run purchase, quantity, selling.
    QString openingStockConverted(const QString &purchase, const QString &quantity, const QString &selling) const;
    // The two units trade places compared with openingStockConverted: selling comes first here and
    // purchase last.
    QString lowStockConverted(const QString &selling, const QString &quantity, const QString &purchase) const;
    // Has no purchase argument, and quantity leads here, whereas lowStockConverted starts with the
    // selling unit.
    QString lowStockSameUnit(const QString &quantity, const QString &selling) const;
    QString stockForVariant(const QString &name) const;
    QString orderLimitsTurnedOn(const QString &settings) const;
    // Takes only the maximum; the minimum that was entered is not part of the text.
    QString minimumAboveMaximum(const QString &max) const;
    QString enterDeductQtyFor(const QString &name) const;
    QString enterValidOriginalPriceFor(const QString &name) const;
};

// The keys start with "end_day_reports_", which does not follow the class name.
class EndOfDaySettlementKeys {
public:
    TABLORIX_L10N_KEY(name, "end_day_reports_name")
    TABLORIX_L10N_KEY(yourEndDaySubmitted, "end_day_reports_your_end_day_submitted")
};

class CustomizationSettingsKeys {
public:
    TABLORIX_L10N_KEY(defaultPrepTime, "customization_settings_default_prep_time")
};

class PrinterSettingKeys {
public:
    TABLORIX_L10N_KEY(printerAdded, "printer_setting_printer_added")
    QString removeFontConfirm(const QString &name) const;
};

class RealTimeOfferKeys {
public:
    TABLORIX_L10N_KEY(status, "real_time_offer_status")
    TABLORIX_L10N_KEY(name, "real_time_offer_name")
};

class MenuScreenKeys {
public:
    TABLORIX_L10N_KEY(activeOrders, "menu_screen_active_orders")
};

class OrderDetailKeys {
public:
    TABLORIX_L10N_KEY(name, "order_detail_name")
    TABLORIX_L10N_KEY(customersDataSynced, "order_detail_customers_data_synced")
};

// The capital S in "Settle_print_" belongs to the key. Writing it in lower case to match the other
// holders would make it a different key.
class SettlePrintKeys {
public:
    TABLORIX_L10N_KEY(name, "Settle_print_name")
    TABLORIX_L10N_KEY(printBill, "Settle_print_print_bill")
};

// The spelling "downlode" is also in the key, so correcting it here alone would break the match
// with the translations.
class DownlodeQrKeys {
public:
    TABLORIX_L10N_KEY(pdfSaved, "downlode_qr_pdf_saved")
};

class CustomerManagementKeys {
public:
    TABLORIX_L10N_KEY(name, "customer_management_name")
};

class DashboardOverviewKeys {
public:
    TABLORIX_L10N_KEY(title, "dashboard_overview_title")
};

class LocalServerKeys {
public:
    TABLORIX_L10N_KEY(localServerRemoveDeviceMessage, "local_server_remove_device_message")

    QString localServerTransferredTo(const QString &name) const;
    // Tickets of a change that the main device refused, kept as a new order.
    QString localServerRefusedTicketsKept(const QString &orderId, const QString &keptOrderId) const;
    // Has the same two arguments as localServerRefusedTicketsKept, in the same order: first the
    // order concerned, then the order that was kept.
    QString localServerSplitOrderArrived(const QString &orderId, const QString &keptOrderId) const;
    QString localServerDuplicateMainWarning(const QString &ip) const;
    QString localServerRemoveDeviceTitle(const QString &name) const;
    // Takes an int and turns it into digits itself, unlike the counts of ManageMenuKeys, which are
    // passed as texts.
    QString localServerPendingSyncMessage(int count) const;
    QString localServerClearPendingTitle(int count) const;
};

// The one eager holder: it keeps the texts of the language that was current
// when it was made.
class FreeOfferKeys {
public:
    // Translates every member, so the language has to be set before this runs. To follow a
    // language change, make a new holder.
    FreeOfferKeys();

    // Being const, the fields make the holder copyable but not assignable: a kept holder cannot be
    // refreshed by assigning a new one to it.
    const QString itemOffer;
    const QString offerSavedSuccessfully;
    const QString offerUpdatedSuccessfully;
    const QString saveOffer;
    const QString freeItemOfferList;
    const QString createOffer;
    const QString createFreeItemOffer;
    const QString freeItem;
    const QString items;
    const QString minBill;
    const QString orderTypes;
    const QString edit;
    // Not named after its key "free_offer_delete", because delete is a reserved word in C++.
    const QString deleteText;
    const QString offerName;
    const QString minimumBill;
    const QString action;
    const QString selectItem;
    const QString noItemsFound;
    const QString add;
    const QString noFreeItemOfferYet;
    // The apostrophe of the key cannot appear in an identifier, so the name reads "Havent".
    const QString looksLikeYouHaventCreatedAnyFreeItemOnTotalBillOffers;
    const QString deleteOffer;
    const QString areYouSureYouWantToDeleteThisOffer;
    const QString cancel;
    const QString offerInformation;
    const QString campaignName;
    const QString minimumBillAmount;
    const QString enterName;
    const QString enterBillAmount;
    const QString selectFreeItem;
    const QString addFreeItem;
    const QString clear;
    // The name stops at "Free", while the key goes on with the condition about the bill amount.
    const QString selectTheItemYouWantToOfferFree;
    const QString addItems;
    const QString orderTypeSetting;
    const QString selectAllApplicableOrderTypesForThisOffer;
    const QString dineIn;
    const QString takeAway;
    const QString delivery;
    const QString allCategories;
    const QString searchTemplateByNameOrCategory;
    const QString price;
    const QString variant;
    const QString campaignNameAndMinimumBillAmountAreRequired;
    const QString pleaseSelectAtLeastOneFreeItem;
    const QString pleaseSelectAtLeastOneOrderType;
};

class CreditCustomerKeys {
public:
    TABLORIX_L10N_KEY(settingsSavedSuccessfully, "credit_customer_settings_saved_successfully")
};

class WhatsAppMarketingKeys {
public:
    TABLORIX_L10N_KEY(settingsUpdatedSuccessfully, "whatsapp_marketing_settings_updated_successfully")
};

class CfdKeys {
public:
    TABLORIX_L10N_KEY(thankYou, "cfd_thank_you")
};

// give and get are single words that give150Get150Hint also joins into its sentence, so a changed
// translation of either shows up there too.
class ReferAndEarnKeys {
public:
    TABLORIX_L10N_KEY(give, "refer_and_earn_give")
    TABLORIX_L10N_KEY(get, "refer_and_earn_get")
    // "Give <currency> 150, Get <currency> 150" in the current language.
    QString give150Get150Hint() const;
};

class RestaurantReferKeys {
public:
    TABLORIX_L10N_KEY(status, "restaurant_refer_status")
};

class WeightScaleKeys {
public:
    TABLORIX_L10N_KEY(connect, "weight_scale_connect")
};

class ItemDealKeys {
public:
    TABLORIX_L10N_KEY(status, "item_deal_status")
    TABLORIX_L10N_KEY(updatedSuccessfully, "item_deal_updated_successfully")
};

// These keys are in camel case and equal the getter names, unlike the underscore keys of the other
// holders.
class ManageDeliveryZoneKeys {
public:
    TABLORIX_L10N_KEY(addZone, "addZone")
    TABLORIX_L10N_KEY(btnSaveZone, "btnSaveZone")
    TABLORIX_L10N_KEY(deleteZoneTitle, "deleteZoneTitle")
};

#undef TABLORIX_L10N_KEY

// Entry to the holders; each getter makes a new holder.
class AppKeys {
public:
    // The empty braces build the holder in the return value. Holders without a getter in this
    // class, such as AuthKeys or ReportKeys, can be created directly, as in
    // AuthKeys().passwordResetSuccessfully().
    static CommonKeys common() { return {}; }
    static AdditionalMenuKeys additionalMenu() { return {}; }
    static CfdKeys cfd() { return {}; }
    static CreditCustomerKeys creditCustomer() { return {}; }
    static CustomerManagementKeys customerManage() { return {}; }
    static DownlodeQrKeys downlodeQr() { return {}; }
    // Unlike its neighbours, this call translates the full set of texts each time. Keep the
    // returned holder when several texts are needed, instead of calling freeOffer() for each one.
    static FreeOfferKeys freeOffer() { return {}; }
    static ItemDealKeys itemDeal() { return {}; }
    static LocalServerKeys localServer() { return {}; }
    static ManageDeliveryZoneKeys manageDeliveryZone() { return {}; }
    static ManageStaffKeys manageStaff() { return {}; }
    static RealTimeOfferKeys realTimeOffer() { return {}; }
    static ReferAndEarnKeys referAndEarn() { return {}; }
    static RestaurantReferKeys restaurantRefer() { return {}; }
    static SettlePrintKeys settlePrint() { return {}; }
    static TaxKeys tax() { return {}; }
    static WeightScaleKeys weightScale() { return {}; }
    static WhatsAppMarketingKeys whatsAppMarketing() { return {}; }
};

}   // namespace l10n
