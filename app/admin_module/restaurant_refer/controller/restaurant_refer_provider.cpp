/*
 * Runs the referral programme's requests and keeps their results for the pages, telling them
 * through the changed signal. Most requests follow one pattern: loadingOperation prepares an
 * Operation, and a coroutine body run under it stores the reply. Profile, overview, list and claim
 * share one loading flag, while the contact check has its own. Sharing has a fixed order:
 * checkAndContinue registers the contact and unlocks it, the share methods test the lock, and then
 * a link built around shareMessage goes to the configured opener.
 */
#include "admin_module/restaurant_refer/controller/restaurant_refer_provider.h"

#include "admin_module/restaurant_refer/repository/restaurant_refer_repository.h"
#include "core/network/api_client.h"
#include "core/platform/method_channel.h"
#include "core/utils/text_form.h"
#include "engine/channel_names.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QRegularExpression>
#include <QVariantMap>

namespace restaurantrefer {

namespace {

QString somethingWentWrong()
{
    return l10n::tr("something_went_wrong_please_try_again");
}

// A time-out and any other failure say the same; a lost connection says so.
OperationTexts referralTexts()
{
    return {l10n::tr("please_check_your_internet_connection"), somethingWentWrong(), somethingWentWrong()};
}

// Asks the host to open the link over the URL launcher channel. A failed call is logged and gives
// false; otherwise the host's reply, read as a bool, is the answer. The URL is taken by value so
// that it lives in the coroutine's frame across the wait.
QCoro::Task<bool> openWithHost(QUrl url)
{
    const platform::MethodChannel launcher(QString::fromLatin1(engine::channels::kUrlLauncher));
    auto launching = launcher.invokeMethod(QStringLiteral("launch"),
                                           QVariantMap{{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}});
    const engine::MethodResult result = co_await std::move(launching);
    if (!result.isSuccess()) {
        qWarning().noquote() << "opening a share link failed:" << result.errorMessage();
        co_return false;
    }
    co_return result.value().toBool();
}

// Encodes reserved characters too, so a text like "a&b" becomes "a%26b" and cannot end the query
// parameter it is put into.
QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Keeps ASCII digits only: "+91 987-65" becomes "9198765". QChar::isDigit would also let through
// the digits of other scripts.
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}

}   // namespace

RestaurantReferProvider::RestaurantReferProvider(RestaurantReferRepository &repository, Options options,
                                                 QObject *parent)
    : QObject(parent), m_repository(repository), m_options(std::move(options))
{
    // Filling the default here means the opener can be called later without testing for an empty
    // function.
    if (!m_options.openLink)
        m_options.openLink = openWithHost;
}

QString RestaurantReferProvider::referralLink() const
{
    QString link = m_referralLink;
    link.remove(QStringLiteral("https://"));
    link.remove(QStringLiteral("http://"));
    return link;
}

QString RestaurantReferProvider::promoHeadline() const
{
    return m_promoHeadline.isEmpty() ? l10n::tr("restaurant_refer_run_restaurant_on_own_brand") : m_promoHeadline;
}

// A blank number gives an empty text, not the bare dial code; checkAndContinue relies on this to
// see that no number was given. With "+91" and "98765" the result is "+9198765". The number is
// joined as typed, so callers trim it or reduce it to digits.
QString RestaurantReferProvider::whatsAppNumber() const
{
    return m_whatsAppPhoneNumber.trimmed().isEmpty() ? QString() : m_dialCode + m_whatsAppPhoneNumber;
}

// Both mentions of the code use the same token, so the first must be replaced before fillTokens
// fills the rest: in "Use {code}, yes {code}" the first becomes firstCode and the second
// laterCode. A sentence without the token skips the first step.
QString fillShareMessage(const QString &sentence, const ShareMessagePieces &pieces)
{
    static const QString codeToken = QStringLiteral("{code}");
    QString text = sentence;
    const qsizetype first = text.indexOf(codeToken);
    if (first >= 0)
        text.replace(first, codeToken.size(), pieces.firstCode);
    return l10n::fillTokens(text, {{"{code}", pieces.laterCode},
                                   {"{free_period}", pieces.freePeriod},
                                   {"{price}", pieces.price},
                                   {"{link}", pieces.link}});
}

// The sent message is plain text, so the first and later mentions of the code are the same.
QString RestaurantReferProvider::shareMessage() const
{
    const QString code = m_referralCode;
    return fillShareMessage(l10n::tr("restaurant_refer_share_message"),
                            {code, code, l10n::tr("restaurant_refer_thirty_days_free"),
                             l10n::tr("restaurant_refer_ten_dollars_a_month"),
                             QStringLiteral("https://") + referralLink()});
}

void RestaurantReferProvider::setSearchQuery(const QString &text)
{
    m_searchQuery = text;
    m_isSharingUnlocked = false;
    notify();
}

void RestaurantReferProvider::setWhatsAppPhoneNumber(const QString &text)
{
    m_whatsAppPhoneNumber = text;
    m_isSharingUnlocked = false;
    notify();
}

void RestaurantReferProvider::setEmail(const QString &text)
{
    m_email = text;
    m_isSharingUnlocked = false;
    notify();
}

void RestaurantReferProvider::setCountryIsoCode(const QString &code)
{
    m_countryIsoCode = code;
    notify();
}

void RestaurantReferProvider::setDialCode(const QString &code)
{
    m_dialCode = code;
    notify();
}

void RestaurantReferProvider::setPromoStyle(PromoCardStyle style)
{
    m_promoStyle = style;
    notify();
}

void RestaurantReferProvider::setPromoRestaurantName(const QString &text)
{
    m_promoRestaurantName = text;
    notify();
}

void RestaurantReferProvider::setPromoHeadline(const QString &text)
{
    m_promoHeadline = text;
    notify();
}

// The settings shared by this class's requests. A null busy leaves the operation without a flag
// and without the notify hook, so such a caller must call notify itself. A pointer that is given
// must outlive the operation, which is why callers pass members of this object.
Operation RestaurantReferProvider::loadingOperation(const QString &name, bool *busy)
{
    Operation operation;
    operation.name = name;
    operation.owner = this;
    operation.busy = busy;
    if (busy)
        operation.notify = [this] { notify(); };
    // Failures go to the developer log only, with the toasts of this module.
    operation.reportFailures = false;
    operation.texts = referralTexts();
    return operation;
}

QCoro::Task<> RestaurantReferProvider::fetchProfile()
{
    Operation operation = loadingOperation(QStringLiteral("fetchProfile"), &m_isLoading);
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto reading = m_repository.getReferralProfile();
        const Json profile = co_await std::move(reading);
        // Null gives an empty text. A value that textOf has no text for, such as a list, falls
        // back to its JSON form instead of failing the whole profile.
        const auto textOf = [&profile](const char *key) {
            const Json &value = textform::at(profile, key);
            if (value.is_null())
                return QString();
            return textform::textOf(value).value_or(QString::fromStdString(value.dump()));
        };
        m_referralCode = textOf("referral_code");
        m_referralLink = textOf("referral_link");
        m_promoRestaurantName = textOf("restaurant_name");
    });
    co_await std::move(running);
}

// The overview is replaced only once the reply has come, so a failed request leaves the earlier
// one in place.
QCoro::Task<> RestaurantReferProvider::fetchOverview()
{
    Operation operation = loadingOperation(QStringLiteral("fetchOverview"), &m_isLoading);
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto reading = m_repository.getOverview();
        m_overview = co_await std::move(reading);
    });
    co_await std::move(running);
}

QCoro::Task<> RestaurantReferProvider::fetchReferrals()
{
    Operation operation = loadingOperation(QStringLiteral("fetchReferrals"), &m_isLoading);
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto reading = m_repository.getReferralListData();
        // The reply goes to a local first and both lists are then set without a wait between them,
        // so the referrals and the plans come from the same reply.
        const ReferralListDataModel list = co_await std::move(reading);
        m_referrals = list.referrals;
        m_activePlans = list.activePlans;
    });
    co_await std::move(running);
}

// Page 0 reads the overview and page 2 the referral list; any other index has nothing to load and
// finishes at once.
QCoro::Task<> RestaurantReferProvider::fetchDataForIndex(int index)
{
    if (index == 0)
        co_await fetchOverview();
    else if (index == 2)
        co_await fetchReferrals();
}

// The requests run one after the other, the shown page's data first and the profile after it.
QCoro::Task<> RestaurantReferProvider::fetchAllData()
{
    co_await fetchDataForIndex(m_selectedIndex);
    co_await fetchProfile();
}

void RestaurantReferProvider::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    // Open details are dropped, so choosing a page leads to the page itself and not to details
    // left open earlier.
    m_selectedReferral.reset();
    notify();
    // A QCoro task starts when called, and letting go of the handle doesn't cancel it, so the
    // fetch goes on after this method returns.
    auto fetching = fetchDataForIndex(index);
    Q_UNUSED(fetching);
}

QCoro::Task<bool> RestaurantReferProvider::openReferralDetails(ReferralModel referral)
{
    // A failure leaves the page as it was; it is told, not thrown at the
    // button that asked.
    Operation operation = loadingOperation(QStringLiteral("openReferralDetails"), nullptr);
    // The body keeps its own copy of the id, the one part of the given referral it needs.
    auto running = runOperationFor<ReferralModel>(
        std::move(operation), [this, id = referral.id] { return m_repository.getReferralDetails(id); });
    const OperationResult<ReferralModel> result = co_await std::move(running);
    if (!result.value)
        co_return false;
    m_selectedReferral = *result.value;
    // The index is set directly because setSelectedIndex would clear the details just stored and
    // reload the list.
    m_selectedIndex = 2;
    // This operation has no busy flag and so no notify hook; without this call the page would not
    // learn of the details.
    notify();
    co_return true;
}

void RestaurantReferProvider::closeReferralDetails()
{
    m_selectedReferral.reset();
    notify();
}

QCoro::Task<QList<Json>> RestaurantReferProvider::getPlaceSuggestions(QString query)
{
    auto searching = m_repository.getGooglePlaceSuggestions(query);
    QList<Json> places = co_await std::move(searching);
    co_return places;
}

// The whole text must match, so surrounding spaces fail and callers trim first. The part after the
// @ needs at least one dot with characters on both sides of it. Without the Unicode option \w
// covers ASCII letters, digits and the underscore only, so addresses with other letters are
// refused.
bool RestaurantReferProvider::isValidEmail(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[\\w\\.\\-\\+]+@[\\w\\-]+(\\.[\\w\\-]+)+$"));
    return pattern.match(text).hasMatch();
}

// Refusals that need no server come first: a running check, no restaurant, no contact, a malformed
// address. All of them return false before a request is made, and all but the first show a toast.
QCoro::Task<bool> RestaurantReferProvider::checkAndContinue()
{
    if (m_isChecking)
        co_return false;
    if (m_searchQuery.trimmed().isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_search_restaurant_google_first"));
        co_return false;
    }
    const QString email = m_email.trimmed();
    // One contact is enough. The preset dial code doesn't count as one, since whatsAppNumber is
    // empty without a number.
    if (whatsAppNumber().trimmed().isEmpty() && email.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_add_at_least_one_contact"));
        co_return false;
    }
    // An empty address is allowed here because the number alone will do.
    if (!email.isEmpty() && !isValidEmail(email)) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_email_address_looks_invalid"));
        co_return false;
    }
    bool unlocked = false;
    Operation operation = loadingOperation(QStringLiteral("checkAndContinue"), &m_isChecking);
    // The reference to unlocked stays valid because this coroutine waits for the body before its
    // frame ends.
    auto running = runOperation(std::move(operation), [this, email, &unlocked]() -> QCoro::Task<> {
        auto creating =
            m_repository.createReferral(m_dialCode, email, m_searchQuery.trimmed(), whatsAppNumber().trimmed());
        const Json reply = co_await std::move(creating);
        const Json &data = textform::at(reply, "data");
        // Throwing ends the body before the unlock, so a reply without a data object leaves
        // sharing as it was.
        if (!data.is_object())
            throw OperationFailure(QStringLiteral("the reply has no data"));
        const Json &duplicate = textform::at(data, "duplicate");
        // A null flag counts as "not a duplicate", but a value of another type, such as the text
        // "true", fails the check rather than being guessed at.
        if (!duplicate.is_null() && !duplicate.is_boolean())
            throw OperationFailure(QStringLiteral("\"duplicate\" is not a flag"));
        if (duplicate.is_boolean() && duplicate.get<bool>()) {
            CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_restaurant_already_registered"));
            // A duplicate is a regular answer, not a failure: the body ends normally with unlocked
            // still false.
            co_return;
        }
        m_isSharingUnlocked = true;
        unlocked = true;
        CustomToast::showCustomToast(l10n::tr("restaurant_refer_contact_checked_sharing_unlocked"));
        // The list is reloaded to take in the new referral. Unlocking is done before it, so the
        // reload's outcome doesn't change the result.
        co_await fetchReferrals();
    });
    co_await std::move(running);
    co_return unlocked;
}

// The refusal toast is shown here, so a caller only has to return on false.
bool RestaurantReferProvider::guardSharing()
{
    if (m_isSharingUnlocked)
        return true;
    CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_check_contact_to_unlock_sharing"));
    return false;
}

QUrl RestaurantReferProvider::whatsAppLink(const QString &digits) const
{
    QUrl base =
        m_options.chatAddress ? *m_options.chatAddress : serverSettings().service(QStringLiteral("whatsapp_chat")).url;
    // The slash is stripped and added again below, so a base address with or without one gives a
    // single slash before the digits.
    QString address = base.toString(QUrl::FullyEncoded | QUrl::StripTrailingSlash);
    // The parts are already encoded, and strict parsing takes them as they are; the default
    // tolerant mode would try to correct the text.
    return QUrl(address + QLatin1Char('/') + digits + QStringLiteral("?text=") + encoded(shareMessage()),
                QUrl::StrictMode);
}

// Percent encoding writes spaces as %20, which matters here: mail programs commonly show a "+" in
// a mailto link as a plus sign.
QUrl RestaurantReferProvider::emailLink(const QString &address) const
{
    return QUrl(QStringLiteral("mailto:") + address + QStringLiteral("?subject=")
                    + encoded(l10n::tr("restaurant_refer_intro_email_subject")) + QStringLiteral("&body=")
                    + encoded(shareMessage()),
                QUrl::StrictMode);
}

// Does not look at the sharing lock; shareOnWhatsApp tests that before it calls. The number may
// contain a plus sign or spaces, since only its digits reach the link.
QCoro::Task<> RestaurantReferProvider::openWhatsApp(QString number)
{
    if (number.trimmed().isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_please_enter_whatsapp_number"));
        co_return;
    }
    auto opening = m_options.openLink(whatsAppLink(digitsOf(number)));
    if (!co_await std::move(opening))
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_could_not_open_whatsapp"));
}

// Checks the address's form itself, because a caller other than shareByEmail may pass one that
// checkAndContinue has not seen.
QCoro::Task<> RestaurantReferProvider::openEmail(QString address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_please_enter_email_address"));
        co_return;
    }
    if (!isValidEmail(trimmed)) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_email_address_looks_invalid"));
        co_return;
    }
    auto opening = m_options.openLink(emailLink(trimmed));
    if (!co_await std::move(opening))
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_could_not_open_email_app"));
}

QCoro::Task<> RestaurantReferProvider::shareOnWhatsApp()
{
    if (!guardSharing())
        co_return;
    if (m_whatsAppPhoneNumber.trimmed().isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_please_enter_whatsapp_number"));
        co_return;
    }
    co_await openWhatsApp(whatsAppNumber());
}

QCoro::Task<> RestaurantReferProvider::shareByEmail()
{
    if (!guardSharing())
        co_return;
    // The check has tested the address's form before it unlocked sharing.
    co_await openEmail(m_email);
}

// Sends the claim and returns true when the reply reports success. As in checkAndContinue, the
// result is set through a reference to this frame, which outlives the body because the body is
// awaited.
QCoro::Task<bool> RestaurantReferProvider::claimReferral(int planId, QString referralId)
{
    bool claimed = false;
    Operation operation = loadingOperation(QStringLiteral("claimReferral"), &m_isLoading);
    auto running = runOperation(std::move(operation), [this, planId, referralId, &claimed]() -> QCoro::Task<> {
        bool whole = false;
        // An id that is not a whole number, such as "abc", clears the flag and is sent as 0.
        const int progressId = referralId.toInt(&whole);
        auto claiming = m_repository.claimReferral(planId, whole ? progressId : 0);
        const Json reply = co_await std::move(claiming);
        const Json &success = textform::at(reply, "success");
        const Json &status = textform::at(reply, "status");
        // Any one of three forms means success: "success" true, "status" 1 or "status" true. The
        // text "1" or a status of 2 does not count.
        const bool ok = (success.is_boolean() && success.get<bool>())
                        || (status.is_number_integer() && status.get<qint64>() == 1)
                        || (status.is_boolean() && status.get<bool>());
        const Json &message = textform::at(reply, "message");
        QString text;
        // The server's own message is preferred for both outcomes; the translated texts stand in
        // when it is null.
        if (!message.is_null())
            text = textform::textOf(message).value_or(QString::fromStdString(message.dump()));
        else
            text = ok ? l10n::tr("restaurant_refer_referral_claimed_successfully")
                      : l10n::tr("restaurant_refer_failed_to_claim_referral");
        if (!ok) {
            CustomToast::showFailedCustomToast(text);
            co_return;
        }
        claimed = true;
        CustomToast::showCustomToast(text);
        // Fetches the list again so that it reflects the claim; claimed is already true, whatever
        // comes of the reload.
        co_await fetchReferrals();
    });
    co_await std::move(running);
    co_return claimed;
}

}   // namespace restaurantrefer
