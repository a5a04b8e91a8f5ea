/*
 * Builds the texts that need more than a plain key lookup. A templated method passes its key and
 * its token pairs to filled, which translates first and then has fillTokens put the values in.
 * FreeOfferKeys is different: its constructor translates a whole set of texts at once and keeps
 * them. Tokens must be spelled exactly as in the translations, braces included, because a token
 * that is not found is passed over without an error and a brace token nobody fills stays visible
 * to the user.
 */
#include "localization/app_keys.h"

#include "core/prefs/app_pref.h"

namespace l10n {

// The text is taken by value, so the edits touch only this function's copy. An empty list returns
// it unchanged.
QString fillTokens(QString text, std::initializer_list<std::pair<const char *, QString>> values)
{
    // Replaces every occurrence of a token, with case significant. For "{done} of {total}" with 3
    // and 5, the first pass gives "3 of {total}" and the second "3 of 5".
    for (const auto &[token, value] : values)
        text.replace(QLatin1String(token), value);
    return text;
}

namespace {

// The translation has to come before the filling: the lookup needs the constant key, and the
// tokens exist only in the translated text.
QString filled(const char *key, std::initializer_list<std::pair<const char *, QString>> values)
{
    return fillTokens(tr(key), values);
}

}   // namespace

// The names go in as one ready text, so a caller with several variants joins them first.
QString ManageMenuKeys::cannotRemoveStockedVariant(const QString &names) const
{
    return filled("managemenu_cannot_remove_stocked_variant", {{"{names}", names}});
}

QString ManageMenuKeys::setUpStockFor(const QString &name) const
{
    return filled("managemenu_set_up_stock_for", {{"{name}", name}});
}

// The numbers arrive as texts, so their formatting is the caller's choice.
QString ManageMenuKeys::variantsSetUpCount(const QString &done, const QString &total) const
{
    return filled("managemenu_variants_set_up_count", {{"{done}", done}, {"{total}", total}});
}

QString ManageMenuKeys::variantStockSummary(const QString &stock, const QString &alert) const
{
    return filled("managemenu_variant_stock_summary", {{"{stock}", stock}, {"{alert}", alert}});
}

// Has its own key instead of reusing variantStockSummary with an empty stock, which would leave
// the words around {stock} in the sentence.
QString ManageMenuKeys::variantAlertSummary(const QString &alert) const
{
    return filled("managemenu_variant_alert_summary", {{"{alert}", alert}});
}

QString ManageMenuKeys::batchesExceedStock(const QString &quantity, const QString &unit) const
{
    return filled("managemenu_batches_exceed_stock", {{"{quantity}", quantity}, {"{unit}", unit}});
}

// The order of the pairs matters only when a value itself holds a token. A unit containing
// "{total}" would have it filled by the later pass, while one containing "{quantity}" would keep
// it, because that pass is already over.
QString ManageMenuKeys::assignRemainingStock(const QString &quantity, const QString &unit, const QString &total) const
{
    return filled("managemenu_assign_remaining_stock",
                  {{"{quantity}", quantity}, {"{unit}", unit}, {"{total}", total}});
}

QString ManageMenuKeys::batchNumbered(const QString &number) const
{
    return filled("managemenu_batch_numbered", {{"{number}", number}});
}

QString ManageMenuKeys::allStockInBatch(const QString &quantity) const
{
    return filled("managemenu_all_stock_in_batch", {{"{quantity}", quantity}});
}

QString ManageMenuKeys::addRemaining(const QString &quantity) const
{
    return filled("managemenu_add_remaining", {{"{quantity}", quantity}});
}

// The date is inserted as given; no date formatting or parsing happens here.
QString ManageMenuKeys::earliestExpiry(const QString &date) const
{
    return filled("managemenu_earliest_expiry", {{"{date}", date}});
}

QString ManageMenuKeys::batchesAllAssigned(const QString &count, const QString &quantity) const
{
    return filled("managemenu_batches_all_assigned", {{"{count}", count}, {"{quantity}", quantity}});
}

// The translation may place {batched} and {stock} in either order or repeat them, since the
// filling goes by token and not by position.
QString ManageMenuKeys::batchesNeedUpdate(const QString &batched, const QString &stock) const
{
    return filled("managemenu_batches_need_update", {{"{batched}", batched}, {"{stock}", stock}});
}

QString ManageMenuKeys::batchCount(const QString &count) const
{
    return filled("managemenu_batch_count", {{"{count}", count}});
}

QString ManageMenuKeys::noBatchesYet(const QString &quantity) const
{
    return filled("managemenu_no_batches_yet", {{"{quantity}", quantity}});
}

QString ManageMenuKeys::conversionCostPer(const QString &unit) const
{
    return filled("managemenu_conversion_cost_per", {{"{unit}", unit}});
}

QString ManageMenuKeys::conversionCustom(const QString &selling, const QString &purchase) const
{
    return filled("managemenu_conversion_custom", {{"{selling}", selling}, {"{purchase}", purchase}});
}

// The pairs are listed in the order of this method's parameters, which is the reverse of
// conversionCustom. The result depends on the token names, so each value must stay beside its own
// token.
QString ManageMenuKeys::conversionCrossDimension(const QString &purchase, const QString &selling) const
{
    return filled("managemenu_conversion_cross_dimension", {{"{purchase}", purchase}, {"{selling}", selling}});
}

QString ManageMenuKeys::openingStockConverted(const QString &purchase, const QString &quantity,
                                              const QString &selling) const
{
    return filled("managemenu_opening_stock_converted",
                  {{"{purchase}", purchase}, {"{quantity}", quantity}, {"{selling}", selling}});
}

// The quantity is not converted here: the caller passes the figure it has already worked out,
// together with both unit names.
QString ManageMenuKeys::lowStockConverted(const QString &selling, const QString &quantity,
                                          const QString &purchase) const
{
    return filled("managemenu_low_stock_converted",
                  {{"{selling}", selling}, {"{quantity}", quantity}, {"{purchase}", purchase}});
}

QString ManageMenuKeys::lowStockSameUnit(const QString &quantity, const QString &selling) const
{
    return filled("managemenu_low_stock_same_unit", {{"{quantity}", quantity}, {"{selling}", selling}});
}

QString ManageMenuKeys::stockForVariant(const QString &name) const
{
    return filled("managemenu_stock_for_variant", {{"{name}", name}});
}

// Takes the setting names as one text, already joined for display.
QString ManageMenuKeys::orderLimitsTurnedOn(const QString &settings) const
{
    return filled("managemenu_order_limits_turned_on", {{"{settings}", settings}});
}

// The token is the short {max}, although the key spells out "maximum".
QString ManageMenuKeys::minimumAboveMaximum(const QString &max) const
{
    return filled("managemenu_minimum_above_maximum", {{"{max}", max}});
}

QString ManageMenuKeys::enterDeductQtyFor(const QString &name) const
{
    return filled("managemenu_enter_deduct_qty_for", {{"{name}", name}});
}

QString ManageMenuKeys::enterValidOriginalPriceFor(const QString &name) const
{
    return filled("managemenu_enter_valid_original_price_for", {{"{name}", name}});
}

QString PrinterSettingKeys::removeFontConfirm(const QString &name) const
{
    return filled("printer_setting_remove_font_confirm", {{"{name}", name}});
}

QString LocalServerKeys::localServerTransferredTo(const QString &name) const
{
    return filled("local_server_transferred_to", {{"{name}", name}});
}

// The tokens are {order} and {kept}, not the parameter names. A translation that used {orderId}
// would show that token unfilled.
QString LocalServerKeys::localServerRefusedTicketsKept(const QString &orderId, const QString &keptOrderId) const
{
    return filled("local_server_refused_tickets_kept", {{"{order}", orderId}, {"{kept}", keptOrderId}});
}

QString LocalServerKeys::localServerSplitOrderArrived(const QString &orderId, const QString &keptOrderId) const
{
    return filled("local_server_split_order_arrived", {{"{order}", orderId}, {"{kept}", keptOrderId}});
}

QString LocalServerKeys::localServerDuplicateMainWarning(const QString &ip) const
{
    return filled("local_server_duplicate_main_warning", {{"{ip}", ip}});
}

QString LocalServerKeys::localServerRemoveDeviceTitle(const QString &name) const
{
    return filled("local_server_remove_device_title", {{"{name}", name}});
}

// QString::number writes plain decimal digits without group separators, so 1200 becomes "1200".
// One key serves every count, so the wording has to fit 1 as well as 5.
QString LocalServerKeys::localServerPendingSyncMessage(int count) const
{
    return filled("local_server_pending_sync_message", {{"{count}", QString::number(count)}});
}

QString LocalServerKeys::localServerClearPendingTitle(int count) const
{
    return filled("local_server_clear_pending_title", {{"{count}", QString::number(count)}});
}

// Members are initialized in the order of their declaration in the header, whatever the order
// here, so keep the two lists alike when adding a text. No initializer reads another member, so
// the texts do not depend on each other. The members are const, which makes this list the only
// place where they can get their value.
FreeOfferKeys::FreeOfferKeys()
    : itemOffer(tr("free_offer_item_offer")), offerSavedSuccessfully(tr("free_offer_offer_saved_successfully")),
      offerUpdatedSuccessfully(tr("free_offer_offer_updated_successfully")), saveOffer(tr("free_offer_save_offer")),
      freeItemOfferList(tr("free_offer_free_item_offer_list")), createOffer(tr("free_offer_create_offer")),
      createFreeItemOffer(tr("free_offer_create_free_item_offer")), freeItem(tr("free_offer_free_item")),
      items(tr("free_offer_items")), minBill(tr("free_offer_min_bill")), orderTypes(tr("free_offer_order_types")),
      edit(tr("free_offer_edit")), deleteText(tr("free_offer_delete")), offerName(tr("free_offer_offer_name")),
      minimumBill(tr("free_offer_minimum_bill")), action(tr("free_offer_action")),
      selectItem(tr("free_offer_select_item")), noItemsFound(tr("free_offer_no_items_found")),
      add(tr("free_offer_add")), noFreeItemOfferYet(tr("free_offer_no_free_item_offer_yet")),
      // The key holds a typographic apostrophe (U+2019).
      looksLikeYouHaventCreatedAnyFreeItemOnTotalBillOffers(
          tr("free_offer_looks_like_you_haven\u2019t_created_any_free_item_on_total_bill_offers")),
      deleteOffer(tr("free_offer_delete_offer")),
      areYouSureYouWantToDeleteThisOffer(tr("free_offer_are_you_sure_you_want_to_delete_this_offer")),
      cancel(tr("free_offer_cancel")), offerInformation(tr("free_offer_offer_information")),
      campaignName(tr("free_offer_campaign_name")), minimumBillAmount(tr("free_offer_minimum_bill_amount")),
      enterName(tr("free_offer_enter_name")), enterBillAmount(tr("free_offer_enter_bill_amount")),
      selectFreeItem(tr("free_offer_select_free_item")), addFreeItem(tr("free_offer_add_free_item")),
      clear(tr("free_offer_clear")),
      // The key stays one literal, findable as it stands in the translations.
      // clang-format off
      selectTheItemYouWantToOfferFree(tr("free_offer_select_the_item_you_want_to_offer_free_when_the_customers_bill_amount_matches_the_campaign_condition")),
      // clang-format on
      addItems(tr("free_offer_add_items")), orderTypeSetting(tr("free_offer_order_type_setting")),
      selectAllApplicableOrderTypesForThisOffer(tr("free_offer_select_all_applicable_order_types_for_this_offer")),
      dineIn(tr("free_offer_dine_in")), takeAway(tr("free_offer_take_away")), delivery(tr("free_offer_delivery")),
      allCategories(tr("free_offer_all_categories")),
      searchTemplateByNameOrCategory(tr("free_offer_search_template_by_name_or_category")),
      price(tr("free_offer_price")), variant(tr("free_offer_variant")),
      campaignNameAndMinimumBillAmountAreRequired(tr("free_offer_campaign_name_and_minimum_bill_amount_are_required")),
      pleaseSelectAtLeastOneFreeItem(tr("free_offer_please_select_at_least_one_free_item")),
      pleaseSelectAtLeastOneOrderType(tr("free_offer_please_select_at_least_one_order_type"))
{
}

// Joins two translated words with the shop's currency instead of filling a template, so the word
// order is the same in every language. With "Give", "Get" and the currency "$" the result is "Give
// $ 150, Get $ 150". The amount is fixed in the literals and must be changed in both.
QString ReferAndEarnKeys::give150Get150Hint() const
{
    // An unset currency becomes an empty text, and trimming keeps stray blanks in the stored value
    // from widening the gaps around it.
    const QString currency = AppPref::getShopCurrency().value_or(QString()).trimmed();
    return give() + QLatin1Char(' ') + currency + QLatin1String(" 150, ") + get() + QLatin1Char(' ') + currency
           + QLatin1String(" 150");
}

}   // namespace l10n
