/*
 * Supplies texts for the offer screens by looking up fixed keys through l10n::tr and returning the
 * result by value. The getters keep nothing between calls, so they can be called in any order. Two
 * of them, offerSentPartly and offerNotSent, also fill the caller's values into the translation's
 * place markers; the others hand the translation back as it comes. keys() looks nothing up: it
 * builds a list of key strings that are spelt out a second time, so renaming a key means changing
 * its getter, that list and the translations together.
 */
#include "admin_module/real_time_offer/config/real_time_offer_strings.h"

#include "localization/app_localizations.h"

namespace realtimeoffer {

using l10n::tr;

// The bare tr in these bodies resolves to l10n::tr through the using declaration above, because
// the class has no base and no tr of its own. A member named tr would hide it and break the
// getters. The argument is a key, not the source text that Qt's QObject::tr takes.
QString RealTimeOfferStrings::selectDiscount()
{
    return tr("real_time_offer_select_discount");
}

QString RealTimeOfferStrings::banner()
{
    return tr("real_time_offer_banner");
}

QString RealTimeOfferStrings::uploadBannerImage()
{
    return tr("real_time_offer_upload_banner_image");
}

// Takes no argument, so whatever the hint says about formats or sizes stands in the translation
// itself. A change to what the upload accepts has to be made in the wording of each language, not
// here.
QString RealTimeOfferStrings::bannerFormatHint()
{
    return tr("real_time_offer_banner_format_hint");
}

// Reads like a command, as do edit, next, redeem and sendOffer, but it only returns words to show.
// The upload is the caller's work.
QString RealTimeOfferStrings::upload()
{
    return tr("real_time_offer_upload");
}

QString RealTimeOfferStrings::edit()
{
    return tr("real_time_offer_edit");
}

QString RealTimeOfferStrings::next()
{
    return tr("real_time_offer_next");
}

// Kept under a different key from uploadBannerImage, so rewording one leaves the other as it was.
QString RealTimeOfferStrings::pleaseUploadBannerImage()
{
    return tr("real_time_offer_please_upload_banner_image");
}

QString RealTimeOfferStrings::whenShouldThisOfferBeAvailable()
{
    return tr("real_time_offer_when_should_this_offer_be_available");
}

QString RealTimeOfferStrings::selectDate()
{
    return tr("real_time_offer_select_date");
}

QString RealTimeOfferStrings::selectDailyTiming()
{
    return tr("real_time_offer_select_daily_timing");
}

// No asterisk is appended here. If the label is to show one, the translation has to contain it,
// and a caller that adds its own would then show two.
QString RealTimeOfferStrings::startDateWithAsterisk()
{
    return tr("real_time_offer_start_date_with_asterisk");
}

// The key says "starting" where startDateWithAsterisk says "start", so a search for "start_date"
// does not find this one. The ending pair differs in the same way.
QString RealTimeOfferStrings::selectStartingDate()
{
    return tr("real_time_offer_select_starting_date");
}

QString RealTimeOfferStrings::endDateWithAsterisk()
{
    return tr("real_time_offer_end_date_with_asterisk");
}

QString RealTimeOfferStrings::selectEndingDate()
{
    return tr("real_time_offer_select_ending_date");
}

QString RealTimeOfferStrings::dailyStartTimeWithAsterisk()
{
    // The name maps to the key word by word: dailyStartTimeWithAsterisk gives daily, start, time,
    // with, asterisk, which are joined by underscores and put after the prefix.
    return tr("real_time_offer_daily_start_time_with_asterisk");
}

QString RealTimeOfferStrings::selectStartingTime()
{
    return tr("real_time_offer_select_starting_time");
}

QString RealTimeOfferStrings::dailyEndTimeWithAsterisk()
{
    return tr("real_time_offer_daily_end_time_with_asterisk");
}

QString RealTimeOfferStrings::selectEndingTime()
{
    return tr("real_time_offer_select_ending_time");
}

// One key covers the whole label. It is not put together from active() and inactive(), so a new
// wording for those two does not reach it.
QString RealTimeOfferStrings::daysActiveInactive()
{
    return tr("real_time_offer_days_active_inactive");
}

QString RealTimeOfferStrings::pleaseSelectAllTheFields()
{
    return tr("real_time_offer_please_select_all_the_fields");
}

// Only the message. Comparing the end date with the start date is up to the caller, which asks for
// this text once it has found the date wanting.
QString RealTimeOfferStrings::pleaseSelectValidEndDate()
{
    return tr("real_time_offer_please_select_valid_end_date");
}

QString RealTimeOfferStrings::pleaseSelectValidTime()
{
    return tr("real_time_offer_please_select_valid_time");
}

// The limit of one hour is part of the key and the wording, and no number is passed in. A
// different minimum therefore needs a new text as well as a new check where the duration is
// tested.
QString RealTimeOfferStrings::offerDurationMustBeAtLeast1Hour()
{
    // The digit counts as a word of its own, so "AtLeast1Hour" becomes "at_least_1_hour". The name
    // also starts with "offer", which is why the word stands twice in a row after the prefix.
    return tr("real_time_offer_offer_duration_must_be_at_least_1_hour");
}

QString RealTimeOfferStrings::howManyCustomersCanClaim()
{
    return tr("real_time_offer_how_many_customers_can_claim");
}

// This key is spelt with "no_of", while the message for a bad entry,
// pleaseEnterValidNumberOfDailyOffers, is spelt with "number_of". Keep both spellings, as they
// must match the translations.
QString RealTimeOfferStrings::enterNoOfDailyOffers()
{
    return tr("real_time_offer_enter_no_of_daily_offers");
}

QString RealTimeOfferStrings::pleaseEnterValidNumberOfDailyOffers()
{
    return tr("real_time_offer_please_enter_valid_number_of_daily_offers");
}

QString RealTimeOfferStrings::orderTypeSettings()
{
    return tr("real_time_offer_order_type_settings");
}

QString RealTimeOfferStrings::selectApplicableOrderTypes()
{
    return tr("real_time_offer_select_applicable_order_types");
}

QString RealTimeOfferStrings::addYourTermsAndConditions()
{
    return tr("real_time_offer_add_your_terms_and_conditions");
}

// One of three separate texts about terms, with addYourTermsAndConditions and
// enterOfferTermsAndConditions. None is derived from another, so a change of term has to be made
// in all three.
QString RealTimeOfferStrings::writeShortTerms()
{
    return tr("real_time_offer_write_short_terms");
}

QString RealTimeOfferStrings::enterOfferTermsAndConditions()
{
    return tr("real_time_offer_enter_offer_terms_and_conditions");
}

QString RealTimeOfferStrings::pleaseSelectAtLeastOneOrderType()
{
    return tr("real_time_offer_please_select_at_least_one_order_type");
}

// Nothing is appended to show progress. Dots after the word, if wanted, belong in the translation.
QString RealTimeOfferStrings::saving()
{
    return tr("real_time_offer_saving");
}

// updateOffer and launchOffer are two plain lookups. Nothing here knows whether an offer exists
// already, so the caller has to choose between them.
QString RealTimeOfferStrings::updateOffer()
{
    return tr("real_time_offer_update_offer");
}

QString RealTimeOfferStrings::launchOffer()
{
    return tr("real_time_offer_launch_offer");
}

// A fixed caption, not a formatted moment: no date or time goes in, and the caller writes the
// value itself.
QString RealTimeOfferStrings::startDateAndTime()
{
    return tr("real_time_offer_start_date_and_time");
}

QString RealTimeOfferStrings::endDateAndTime()
{
    return tr("real_time_offer_end_date_and_time");
}

// Meant to stand between other pieces of text, yet no spaces are added around it. The caller has
// to set them when it joins the pieces, or the two sides run into the word.
QString RealTimeOfferStrings::to()
{
    return tr("real_time_offer_to");
}

QString RealTimeOfferStrings::available()
{
    return tr("real_time_offer_available");
}

QString RealTimeOfferStrings::yourOfferIsLive()
{
    return tr("real_time_offer_your_offer_is_live");
}

// The prefix ends in "offer_" and the name begins with "offer", so the key holds "offer_offer".
// Both are needed: with one dropped, tr would be asked for a different key.
QString RealTimeOfferStrings::offerLiveSubtitle()
{
    return tr("real_time_offer_offer_live_subtitle");
}

QString RealTimeOfferStrings::shareOfferInSocialMedia()
{
    return tr("real_time_offer_share_offer_in_social_media");
}

// Easily confused with shareOfferToYourCustomer, which has the same words in another order. They
// are two keys with two translations, so swapping the calls compiles and shows the wrong text.
QString RealTimeOfferStrings::shareToYourCustomerOffer()
{
    return tr("real_time_offer_share_to_your_customer_offer");
}

QString RealTimeOfferStrings::viewOffer()
{
    return tr("real_time_offer_view_offer");
}

QString RealTimeOfferStrings::goToHome()
{
    return tr("real_time_offer_go_to_home");
}

QString RealTimeOfferStrings::happyHour()
{
    // The prefix is left out on purpose of the key's own spelling: adding it would ask for
    // "real_time_offer_happy_hour", which is not a key used here. happyHourOfferReports, by
    // contrast, does carry the prefix.
    return tr("happy_hour");
}

QString RealTimeOfferStrings::dashboard()
{
    return tr("real_time_offer_dashboard");
}

QString RealTimeOfferStrings::report()
{
    return tr("real_time_offer_report");
}

QString RealTimeOfferStrings::allBooking()
{
    return tr("real_time_offer_all_booking");
}

QString RealTimeOfferStrings::activeOffers()
{
    return tr("real_time_offer_active_offers");
}

// A caption without a figure. The count is never passed in, so the caller shows it beside this
// text.
QString RealTimeOfferStrings::totalCustomers()
{
    return tr("real_time_offer_total_customers");
}

QString RealTimeOfferStrings::offersRedeemed()
{
    return tr("real_time_offer_offers_redeemed");
}

QString RealTimeOfferStrings::salesGenerated()
{
    return tr("real_time_offer_sales_generated");
}

QString RealTimeOfferStrings::discountGiven()
{
    return tr("real_time_offer_discount_given");
}

QString RealTimeOfferStrings::launchOfferSubtitle()
{
    return tr("real_time_offer_launch_offer_subtitle");
}

// The "get" belongs to the wording and so to the key, "get_free_claims_info". Taking it for an
// accessor's prefix and dropping it would change the key that is looked up.
QString RealTimeOfferStrings::getFreeClaimsInfo()
{
    return tr("real_time_offer_get_free_claims_info");
}

QString RealTimeOfferStrings::shareOfferToCustomers()
{
    return tr("real_time_offer_share_offer_to_customers");
}

QString RealTimeOfferStrings::shareOfferToCustomersSubtitle()
{
    return tr("real_time_offer_share_offer_to_customers_subtitle");
}

QString RealTimeOfferStrings::trackResults()
{
    return tr("real_time_offer_track_results");
}

QString RealTimeOfferStrings::trackResultsSubtitle()
{
    return tr("real_time_offer_track_results_subtitle");
}

QString RealTimeOfferStrings::all()
{
    return tr("real_time_offer_all");
}

QString RealTimeOfferStrings::active()
{
    return tr("real_time_offer_active");
}

QString RealTimeOfferStrings::inactive()
{
    return tr("real_time_offer_inactive");
}

QString RealTimeOfferStrings::noInactiveOffers()
{
    return tr("real_time_offer_no_inactive_offers");
}

// Title and subtitle are two lookups under two keys. Reword this one together with
// noInactiveOffers so that they still read as a pair.
QString RealTimeOfferStrings::noInactiveOffersSubtitle()
{
    return tr("real_time_offer_no_inactive_offers_subtitle");
}

// The discount itself is not an argument, so the caller sets the amount next to this text. The
// order of amount and words is then fixed by the caller and cannot be changed by a translation.
QString RealTimeOfferStrings::offOnTotalBill()
{
    return tr("real_time_offer_off_on_total_bill");
}

// One of several near neighbours: claims, claimedDate, claimedOn and claimedAt each have their own
// key. Choose by the place where the text is shown, as their translations can differ.
QString RealTimeOfferStrings::claimed()
{
    return tr("real_time_offer_claimed");
}

QString RealTimeOfferStrings::offerTime()
{
    return tr("real_time_offer_offer_time");
}

QString RealTimeOfferStrings::validDate()
{
    return tr("real_time_offer_valid_date");
}

QString RealTimeOfferStrings::offerIsNotActiveToday()
{
    return tr("real_time_offer_offer_is_not_active_today");
}

QString RealTimeOfferStrings::shareOffer()
{
    return tr("real_time_offer_share_offer");
}

QString RealTimeOfferStrings::shareOfferToYourCustomer()
{
    return tr("real_time_offer_share_offer_to_your_customer");
}

QString RealTimeOfferStrings::shareYourOffer()
{
    return tr("real_time_offer_share_your_offer");
}

QString RealTimeOfferStrings::shareChannels()
{
    return tr("real_time_offer_share_channels");
}

// The capital in the middle splits the name into two words, so the key ends in "whats_app".
// linkedIn gives "linked_in" in the same way, while instagram and facebook stay one word.
QString RealTimeOfferStrings::whatsApp()
{
    return tr("real_time_offer_whats_app");
}

QString RealTimeOfferStrings::mail()
{
    return tr("real_time_offer_mail");
}

QString RealTimeOfferStrings::instagram()
{
    return tr("real_time_offer_instagram");
}

QString RealTimeOfferStrings::facebook()
{
    return tr("real_time_offer_facebook");
}

QString RealTimeOfferStrings::linkedIn()
{
    return tr("real_time_offer_linked_in");
}

// Without an argument it cannot carry details of a particular offer. Such details have to be added
// by the caller.
QString RealTimeOfferStrings::suggestedMessage()
{
    return tr("real_time_offer_suggested_message");
}

QString RealTimeOfferStrings::copy()
{
    return tr("real_time_offer_copy");
}

QString RealTimeOfferStrings::copyMessage()
{
    return tr("real_time_offer_copy_message");
}

// Reports a copy that this call does not make. The caller has to fill the clipboard itself before
// showing it.
QString RealTimeOfferStrings::messageCopiedToClipboard()
{
    return tr("real_time_offer_message_copied_to_clipboard");
}

QString RealTimeOfferStrings::dateFilter()
{
    return tr("real_time_offer_date_filter");
}

// Speaks of "mobile_no", while searchCustomerByNameOrPhone speaks of "phone". They are separate
// search prompts, and a change to one does not carry over.
QString RealTimeOfferStrings::searchByNameAndMobileNo()
{
    return tr("real_time_offer_search_by_name_and_mobile_no");
}

QString RealTimeOfferStrings::noBookingsFound()
{
    return tr("real_time_offer_no_bookings_found");
}

QString RealTimeOfferStrings::redeem()
{
    return tr("real_time_offer_redeem");
}

QString RealTimeOfferStrings::name()
{
    return tr("real_time_offer_name");
}

// Not the same text as mobile(), which has a shorter key of its own.
QString RealTimeOfferStrings::mobileNo()
{
    return tr("real_time_offer_mobile_no");
}

QString RealTimeOfferStrings::claimedDate()
{
    return tr("real_time_offer_claimed_date");
}

QString RealTimeOfferStrings::redeemedDate()
{
    return tr("real_time_offer_redeemed_date");
}

QString RealTimeOfferStrings::arrivalTime()
{
    return tr("real_time_offer_arrival_time");
}

// No count is passed, so the text cannot switch between one person and several.
QString RealTimeOfferStrings::person()
{
    return tr("real_time_offer_person");
}

QString RealTimeOfferStrings::claimedOn()
{
    return tr("real_time_offer_claimed_on");
}

QString RealTimeOfferStrings::redeemedOn()
{
    return tr("real_time_offer_redeemed_on");
}

QString RealTimeOfferStrings::happyHourOfferReports()
{
    return tr("real_time_offer_happy_hour_offer_reports");
}

QString RealTimeOfferStrings::offerReport()
{
    return tr("real_time_offer_offer_report");
}

QString RealTimeOfferStrings::live()
{
    return tr("real_time_offer_live");
}

// Nothing here looks at dates. Whether an offer is shown with this text, with live() or with
// expired() is decided by the caller.
QString RealTimeOfferStrings::offerEnded()
{
    return tr("real_time_offer_offer_ended");
}

QString RealTimeOfferStrings::offer()
{
    return tr("real_time_offer_offer");
}

QString RealTimeOfferStrings::status()
{
    return tr("real_time_offer_status");
}

QString RealTimeOfferStrings::discount()
{
    return tr("real_time_offer_discount");
}

QString RealTimeOfferStrings::claims()
{
    return tr("real_time_offer_claims");
}

QString RealTimeOfferStrings::redeemed()
{
    return tr("real_time_offer_redeemed");
}

// netSales, grossSales, revenue and salesGenerated are four independent captions. Nothing in this
// class ties them to a calculation, so the caller must pair each with the right figure.
QString RealTimeOfferStrings::netSales()
{
    return tr("real_time_offer_net_sales");
}

QString RealTimeOfferStrings::performance()
{
    return tr("real_time_offer_performance");
}

QString RealTimeOfferStrings::view()
{
    return tr("real_time_offer_view");
}

QString RealTimeOfferStrings::viewPerformance()
{
    return tr("real_time_offer_view_performance");
}

QString RealTimeOfferStrings::orders()
{
    return tr("real_time_offer_orders");
}

QString RealTimeOfferStrings::orderId()
{
    return tr("real_time_offer_order_id");
}

QString RealTimeOfferStrings::customer()
{
    return tr("real_time_offer_customer");
}

QString RealTimeOfferStrings::mobile()
{
    return tr("real_time_offer_mobile");
}

QString RealTimeOfferStrings::averageOrderValue()
{
    return tr("real_time_offer_average_order_value");
}

// A separate key from averageOrderValue, not a shortened form made from it.
QString RealTimeOfferStrings::averageOrder()
{
    return tr("real_time_offer_average_order");
}

QString RealTimeOfferStrings::claimedAt()
{
    return tr("real_time_offer_claimed_at");
}

QString RealTimeOfferStrings::redeemedAt()
{
    return tr("real_time_offer_redeemed_at");
}

QString RealTimeOfferStrings::orderValue()
{
    return tr("real_time_offer_order_value");
}

QString RealTimeOfferStrings::grossSales()
{
    return tr("real_time_offer_gross_sales");
}

QString RealTimeOfferStrings::totalDiscount()
{
    return tr("real_time_offer_total_discount");
}

QString RealTimeOfferStrings::revenue()
{
    return tr("real_time_offer_revenue");
}

// The general text for an empty result. noBookingsFound and noCustomersFound are the ones that say
// what was looked for.
QString RealTimeOfferStrings::noDataFound()
{
    return tr("real_time_offer_no_data_found");
}

QString RealTimeOfferStrings::selectCustomer()
{
    return tr("real_time_offer_select_customer");
}

QString RealTimeOfferStrings::searchCustomerByNameOrPhone()
{
    return tr("real_time_offer_search_customer_by_name_or_phone");
}

QString RealTimeOfferStrings::selectAll()
{
    return tr("real_time_offer_select_all");
}

QString RealTimeOfferStrings::noCustomersFound()
{
    return tr("real_time_offer_no_customers_found");
}

QString RealTimeOfferStrings::offerPreview()
{
    return tr("real_time_offer_offer_preview");
}

QString RealTimeOfferStrings::dineIn()
{
    return tr("real_time_offer_dine_in");
}

QString RealTimeOfferStrings::takeAway()
{
    return tr("real_time_offer_take_away");
}

// The counterpart of pleaseSelectAtLeastOneOrderType. The minimum of one is in the wording, and
// the caller has to do the counting.
QString RealTimeOfferStrings::pleaseSelectAtLeastOneCustomer()
{
    return tr("real_time_offer_please_select_at_least_one_customer");
}

QString RealTimeOfferStrings::sendOffer()
{
    return tr("real_time_offer_send_offer");
}

QString RealTimeOfferStrings::sending()
{
    return tr("real_time_offer_sending");
}

// Takes no detail, so the cause of a failure is not in the text. A caller that knows the cause has
// to show or log it separately; for a timeout there is requestTimedOut.
QString RealTimeOfferStrings::somethingWentWrong()
{
    return tr("real_time_offer_something_went_wrong");
}

QString RealTimeOfferStrings::requestTimedOut()
{
    return tr("real_time_offer_request_timed_out");
}

// Gives no numbers, unlike offerSentPartly, so it suits a send in which nobody was left out.
QString RealTimeOfferStrings::offerSentSuccessfully()
{
    return tr("real_time_offer_offer_sent_successfully");
}

QString RealTimeOfferStrings::noOfPerson()
{
    return tr("real_time_offer_no_of_person");
}

QString RealTimeOfferStrings::expired()
{
    return tr("real_time_offer_expired");
}

// Uses the values as given: it does not compare sent with total, and an empty notSent leaves the
// words around its marker standing. Call it when some customers were reached and some were not.
QString RealTimeOfferStrings::offerSentPartly(int sent, int total, const QString &notSent)
{
    // Each arg() fills the lowest-numbered marker still in the text, so sent goes to %1, total to
    // %2 and notSent to %3, wherever a translation places them. With 3 and 5, "%1 of %2" becomes
    // "3 of 5". notSent goes last because it is free text: a "%2" inside it would be taken for a
    // marker by a later arg().
    return tr("real_time_offer_offer_sent_partly").arg(sent).arg(total).arg(notSent);
}

QString RealTimeOfferStrings::offerNotSent(const QString &notSent)
{
    // There is one value to fill in, so the translation needs one marker. Without a marker,
    // QString::arg prints a warning and returns the text unchanged, and the names would be lost.
    return tr("real_time_offer_offer_not_sent").arg(notSent);
}

// A fixed text with no room for a name, so it cannot say by itself which customer it is about.
QString RealTimeOfferStrings::noCountryCode()
{
    return tr("real_time_offer_no_country_code");
}

QString RealTimeOfferStrings::refused()
{
    return tr("real_time_offer_refused");
}

QString RealTimeOfferStrings::noPhoneNumber()
{
    return tr("real_time_offer_no_phone_number");
}

// Returns the raw keys, not their translations, so the result does not depend on the current
// language. The list is built anew at each call and belongs to the caller.
QStringList RealTimeOfferStrings::keys()
{
    // These literals are not linked to the ones in the getters, so the compiler does not notice
    // when the two spellings drift apart. "happy_hour" stands without the prefix here too, between
    // the keys of goToHome and dashboard. QStringLiteral builds the string data at compile time,
    // so filling the list does not convert each key at run time.
    return {
        QStringLiteral("real_time_offer_select_discount"),
        QStringLiteral("real_time_offer_banner"),
        QStringLiteral("real_time_offer_upload_banner_image"),
        QStringLiteral("real_time_offer_banner_format_hint"),
        QStringLiteral("real_time_offer_upload"),
        QStringLiteral("real_time_offer_edit"),
        QStringLiteral("real_time_offer_next"),
        QStringLiteral("real_time_offer_please_upload_banner_image"),
        QStringLiteral("real_time_offer_when_should_this_offer_be_available"),
        QStringLiteral("real_time_offer_select_date"),
        QStringLiteral("real_time_offer_select_daily_timing"),
        QStringLiteral("real_time_offer_start_date_with_asterisk"),
        QStringLiteral("real_time_offer_select_starting_date"),
        QStringLiteral("real_time_offer_end_date_with_asterisk"),
        QStringLiteral("real_time_offer_select_ending_date"),
        QStringLiteral("real_time_offer_daily_start_time_with_asterisk"),
        QStringLiteral("real_time_offer_select_starting_time"),
        QStringLiteral("real_time_offer_daily_end_time_with_asterisk"),
        QStringLiteral("real_time_offer_select_ending_time"),
        QStringLiteral("real_time_offer_days_active_inactive"),
        QStringLiteral("real_time_offer_please_select_all_the_fields"),
        QStringLiteral("real_time_offer_please_select_valid_end_date"),
        QStringLiteral("real_time_offer_please_select_valid_time"),
        QStringLiteral("real_time_offer_offer_duration_must_be_at_least_1_hour"),
        QStringLiteral("real_time_offer_how_many_customers_can_claim"),
        QStringLiteral("real_time_offer_enter_no_of_daily_offers"),
        QStringLiteral("real_time_offer_please_enter_valid_number_of_daily_offers"),
        QStringLiteral("real_time_offer_order_type_settings"),
        QStringLiteral("real_time_offer_select_applicable_order_types"),
        QStringLiteral("real_time_offer_add_your_terms_and_conditions"),
        QStringLiteral("real_time_offer_write_short_terms"),
        QStringLiteral("real_time_offer_enter_offer_terms_and_conditions"),
        QStringLiteral("real_time_offer_please_select_at_least_one_order_type"),
        QStringLiteral("real_time_offer_saving"),
        QStringLiteral("real_time_offer_update_offer"),
        QStringLiteral("real_time_offer_launch_offer"),
        QStringLiteral("real_time_offer_start_date_and_time"),
        QStringLiteral("real_time_offer_end_date_and_time"),
        QStringLiteral("real_time_offer_to"),
        QStringLiteral("real_time_offer_available"),
        QStringLiteral("real_time_offer_your_offer_is_live"),
        QStringLiteral("real_time_offer_offer_live_subtitle"),
        QStringLiteral("real_time_offer_share_offer_in_social_media"),
        QStringLiteral("real_time_offer_share_to_your_customer_offer"),
        QStringLiteral("real_time_offer_view_offer"),
        QStringLiteral("real_time_offer_go_to_home"),
        QStringLiteral("happy_hour"),
        QStringLiteral("real_time_offer_dashboard"),
        QStringLiteral("real_time_offer_report"),
        QStringLiteral("real_time_offer_all_booking"),
        QStringLiteral("real_time_offer_active_offers"),
        QStringLiteral("real_time_offer_total_customers"),
        QStringLiteral("real_time_offer_offers_redeemed"),
        QStringLiteral("real_time_offer_sales_generated"),
        QStringLiteral("real_time_offer_discount_given"),
        QStringLiteral("real_time_offer_launch_offer_subtitle"),
        QStringLiteral("real_time_offer_get_free_claims_info"),
        QStringLiteral("real_time_offer_share_offer_to_customers"),
        QStringLiteral("real_time_offer_share_offer_to_customers_subtitle"),
        QStringLiteral("real_time_offer_track_results"),
        QStringLiteral("real_time_offer_track_results_subtitle"),
        QStringLiteral("real_time_offer_all"),
        QStringLiteral("real_time_offer_active"),
        QStringLiteral("real_time_offer_inactive"),
        QStringLiteral("real_time_offer_no_inactive_offers"),
        QStringLiteral("real_time_offer_no_inactive_offers_subtitle"),
        QStringLiteral("real_time_offer_off_on_total_bill"),
        QStringLiteral("real_time_offer_claimed"),
        QStringLiteral("real_time_offer_offer_time"),
        QStringLiteral("real_time_offer_valid_date"),
        QStringLiteral("real_time_offer_offer_is_not_active_today"),
        QStringLiteral("real_time_offer_share_offer"),
        QStringLiteral("real_time_offer_share_offer_to_your_customer"),
        QStringLiteral("real_time_offer_share_your_offer"),
        QStringLiteral("real_time_offer_share_channels"),
        QStringLiteral("real_time_offer_whats_app"),
        QStringLiteral("real_time_offer_mail"),
        QStringLiteral("real_time_offer_instagram"),
        QStringLiteral("real_time_offer_facebook"),
        QStringLiteral("real_time_offer_linked_in"),
        QStringLiteral("real_time_offer_suggested_message"),
        QStringLiteral("real_time_offer_copy"),
        QStringLiteral("real_time_offer_copy_message"),
        QStringLiteral("real_time_offer_message_copied_to_clipboard"),
        QStringLiteral("real_time_offer_date_filter"),
        QStringLiteral("real_time_offer_search_by_name_and_mobile_no"),
        QStringLiteral("real_time_offer_no_bookings_found"),
        QStringLiteral("real_time_offer_redeem"),
        QStringLiteral("real_time_offer_name"),
        QStringLiteral("real_time_offer_mobile_no"),
        QStringLiteral("real_time_offer_claimed_date"),
        QStringLiteral("real_time_offer_redeemed_date"),
        QStringLiteral("real_time_offer_arrival_time"),
        QStringLiteral("real_time_offer_person"),
        QStringLiteral("real_time_offer_claimed_on"),
        QStringLiteral("real_time_offer_redeemed_on"),
        QStringLiteral("real_time_offer_happy_hour_offer_reports"),
        QStringLiteral("real_time_offer_offer_report"),
        QStringLiteral("real_time_offer_live"),
        QStringLiteral("real_time_offer_offer_ended"),
        QStringLiteral("real_time_offer_offer"),
        QStringLiteral("real_time_offer_status"),
        QStringLiteral("real_time_offer_discount"),
        QStringLiteral("real_time_offer_claims"),
        QStringLiteral("real_time_offer_redeemed"),
        QStringLiteral("real_time_offer_net_sales"),
        QStringLiteral("real_time_offer_performance"),
        QStringLiteral("real_time_offer_view"),
        QStringLiteral("real_time_offer_view_performance"),
        QStringLiteral("real_time_offer_orders"),
        QStringLiteral("real_time_offer_order_id"),
        QStringLiteral("real_time_offer_customer"),
        QStringLiteral("real_time_offer_mobile"),
        QStringLiteral("real_time_offer_average_order_value"),
        QStringLiteral("real_time_offer_average_order"),
        QStringLiteral("real_time_offer_claimed_at"),
        QStringLiteral("real_time_offer_redeemed_at"),
        QStringLiteral("real_time_offer_order_value"),
        QStringLiteral("real_time_offer_gross_sales"),
        QStringLiteral("real_time_offer_total_discount"),
        QStringLiteral("real_time_offer_revenue"),
        QStringLiteral("real_time_offer_no_data_found"),
        QStringLiteral("real_time_offer_select_customer"),
        QStringLiteral("real_time_offer_search_customer_by_name_or_phone"),
        QStringLiteral("real_time_offer_select_all"),
        QStringLiteral("real_time_offer_no_customers_found"),
        QStringLiteral("real_time_offer_offer_preview"),
        QStringLiteral("real_time_offer_dine_in"),
        QStringLiteral("real_time_offer_take_away"),
        QStringLiteral("real_time_offer_please_select_at_least_one_customer"),
        QStringLiteral("real_time_offer_send_offer"),
        QStringLiteral("real_time_offer_sending"),
        QStringLiteral("real_time_offer_something_went_wrong"),
        QStringLiteral("real_time_offer_request_timed_out"),
        QStringLiteral("real_time_offer_offer_sent_successfully"),
        QStringLiteral("real_time_offer_no_of_person"),
        QStringLiteral("real_time_offer_expired"),
    };
}

}   // namespace realtimeoffer
