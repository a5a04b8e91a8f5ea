/*
 * Declares the texts of the offer screens as static functions, so that callers need no object and
 * there is no state to set up first. Apart from the two that take values, a getter's name alone
 * settles which translation comes back, which makes renaming one more than a matter of C++: the
 * key in the source file and the translations are spelt to match. Texts come back as QString by
 * value, and a caller that keeps one has to ask again after a change of language. keys() differs
 * from the rest in returning keys instead of words to show.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace realtimeoffer {

// The offer screens' texts in the current language, looked up at each call so
// that a change of language shows at the next redraw. Each getter is the
// translation of "real_time_offer_" and its name in snake case ("happyHour"
// is the one without the prefix).
class RealTimeOfferStrings {
public:
    // Call it where the text is drawn or set. A result held in a static variable or a constant
    // table stays in the language that was current when it was read; keeping the function itself
    // and calling it later avoids that.
    static QString selectDiscount();
    static QString banner();
    static QString uploadBannerImage();
    static QString bannerFormatHint();
    static QString upload();
    static QString edit();
    static QString next();
    static QString pleaseUploadBannerImage();
    static QString whenShouldThisOfferBeAvailable();
    static QString selectDate();
    static QString selectDailyTiming();
    static QString startDateWithAsterisk();
    static QString selectStartingDate();
    static QString endDateWithAsterisk();
    static QString selectEndingDate();
    static QString dailyStartTimeWithAsterisk();
    static QString selectStartingTime();
    static QString dailyEndTimeWithAsterisk();
    static QString selectEndingTime();
    static QString daysActiveInactive();
    static QString pleaseSelectAllTheFields();
    static QString pleaseSelectValidEndDate();
    static QString pleaseSelectValidTime();
    static QString offerDurationMustBeAtLeast1Hour();
    static QString howManyCustomersCanClaim();
    static QString enterNoOfDailyOffers();
    static QString pleaseEnterValidNumberOfDailyOffers();
    static QString orderTypeSettings();
    static QString selectApplicableOrderTypes();
    static QString addYourTermsAndConditions();
    static QString writeShortTerms();
    static QString enterOfferTermsAndConditions();
    static QString pleaseSelectAtLeastOneOrderType();
    static QString saving();
    static QString updateOffer();
    static QString launchOffer();
    static QString startDateAndTime();
    static QString endDateAndTime();
    static QString to();
    static QString available();
    static QString yourOfferIsLive();
    static QString offerLiveSubtitle();
    static QString shareOfferInSocialMedia();
    static QString shareToYourCustomerOffer();
    static QString viewOffer();
    static QString goToHome();
    static QString happyHour();
    static QString dashboard();
    static QString report();
    static QString allBooking();
    static QString activeOffers();
    static QString totalCustomers();
    static QString offersRedeemed();
    static QString salesGenerated();
    static QString discountGiven();
    static QString launchOfferSubtitle();
    static QString getFreeClaimsInfo();
    static QString shareOfferToCustomers();
    static QString shareOfferToCustomersSubtitle();
    static QString trackResults();
    static QString trackResultsSubtitle();
    static QString all();
    // Returns the word to show, not a state. The same goes for inactive, live, expired and
    // redeemed: none of them takes an offer or tests one.
    static QString active();
    static QString inactive();
    static QString noInactiveOffers();
    static QString noInactiveOffersSubtitle();
    static QString offOnTotalBill();
    static QString claimed();
    static QString offerTime();
    static QString validDate();
    static QString offerIsNotActiveToday();
    static QString shareOffer();
    static QString shareOfferToYourCustomer();
    static QString shareYourOffer();
    static QString shareChannels();
    static QString whatsApp();
    static QString mail();
    static QString instagram();
    static QString facebook();
    static QString linkedIn();
    static QString suggestedMessage();
    static QString copy();
    static QString copyMessage();
    static QString messageCopiedToClipboard();
    static QString dateFilter();
    static QString searchByNameAndMobileNo();
    static QString noBookingsFound();
    static QString redeem();
    // Bare nouns such as name, status, discount and customer return a caption. The value of a
    // record has to come from elsewhere.
    static QString name();
    static QString mobileNo();
    static QString claimedDate();
    static QString redeemedDate();
    static QString arrivalTime();
    static QString person();
    static QString claimedOn();
    static QString redeemedOn();
    static QString happyHourOfferReports();
    static QString offerReport();
    static QString live();
    static QString offerEnded();
    static QString offer();
    static QString status();
    static QString discount();
    static QString claims();
    static QString redeemed();
    static QString netSales();
    static QString performance();
    static QString view();
    static QString viewPerformance();
    static QString orders();
    static QString orderId();
    static QString customer();
    static QString mobile();
    static QString averageOrderValue();
    static QString averageOrder();
    static QString claimedAt();
    static QString redeemedAt();
    static QString orderValue();
    static QString grossSales();
    static QString totalDiscount();
    static QString revenue();
    static QString noDataFound();
    static QString selectCustomer();
    static QString searchCustomerByNameOrPhone();
    static QString selectAll();
    static QString noCustomersFound();
    static QString offerPreview();
    static QString dineIn();
    static QString takeAway();
    static QString pleaseSelectAtLeastOneCustomer();
    static QString sendOffer();
    static QString sending();
    static QString somethingWentWrong();
    static QString requestTimedOut();
    static QString offerSentSuccessfully();
    static QString noOfPerson();
    static QString expired();

    // What a send to customers came to: "%1 of %2" sent, those not sent named.
    static QString offerSentPartly(int sent, int total, const QString &notSent);
    // For a send that reached nobody, so it takes no counts. notSent must already be one string,
    // since the caller, not this class, decides how several names are joined.
    static QString offerNotSent(const QString &notSent);
    static QString noCountryCode();
    static QString refused();
    // Like noCountryCode and refused, it takes no argument. A caller that reports on several
    // customers has to put each name and its text together itself.
    static QString noPhoneNumber();

    // Every key of the getters above, in their order.
    static QStringList keys();
};

}   // namespace realtimeoffer
