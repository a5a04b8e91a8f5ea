#pragma once

#include "admin_module/restaurant_refer/model/referral_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

struct Operation;

namespace restaurantrefer {

class RestaurantReferRepository;

// Opens a link in another application; true when the platform did.
using LinkOpener = std::function<QCoro::Task<bool>(QUrl)>;

// The pieces of the share message as they should appear, plain or marked up;
// the code's first mention may be set apart from the later ones.
struct ShareMessagePieces {
    QString firstCode;
    QString laterCode;
    QString freePeriod;
    QString price;
    QString link;
};
// The translated share message with its tokens filled.
QString fillShareMessage(const QString &sentence, const ShareMessagePieces &pieces);

// The state of the restaurant referral programme: the shop's code and link,
// the overview, the referrals with the shop's running plans, the open
// details, the page shown, the contact being referred and the promo card.
// It outlives the programme's screen. Failures end in toasts and the
// developer log; nothing is thrown to the screens.
class RestaurantReferProvider : public QObject {
    Q_OBJECT

public:
    struct Options {
        // The link opener for WhatsApp and e-mail; the host's by default.
        LinkOpener openLink;
        // The scheme and host of WhatsApp's click-to-chat links; the
        // "whatsapp_chat" service setting by default.
        std::optional<QUrl> chatAddress;
    };

    explicit RestaurantReferProvider(RestaurantReferRepository &repository, Options options = {},
                                     QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool isChecking() const { return m_isChecking; }
    int selectedIndex() const { return m_selectedIndex; }
    const std::optional<ReferralOverviewModel> &overview() const { return m_overview; }
    const QList<ReferralModel> &referrals() const { return m_referrals; }
    const QList<ReferralActivePlanModel> &activePlans() const { return m_activePlans; }
    const std::optional<ReferralModel> &selectedReferral() const { return m_selectedReferral; }
    const QString &referralCode() const { return m_referralCode; }
    // The link without "https://" and "http://".
    QString referralLink() const;
    const QString &searchQuery() const { return m_searchQuery; }
    const QString &countryIsoCode() const { return m_countryIsoCode; }
    const QString &dialCode() const { return m_dialCode; }
    const QString &whatsAppPhoneNumber() const { return m_whatsAppPhoneNumber; }
    const QString &email() const { return m_email; }
    bool isSharingUnlocked() const { return m_isSharingUnlocked; }
    PromoCardStyle promoStyle() const { return m_promoStyle; }
    const QString &promoRestaurantName() const { return m_promoRestaurantName; }
    // The headline as typed, which may be empty.
    const QString &storedPromoHeadline() const { return m_promoHeadline; }
    // The headline the card prints: the typed one, else the default.
    QString promoHeadline() const;
    // The dial code and the digits; empty without digits.
    QString whatsAppNumber() const;
    // The intro message that is sent.
    QString shareMessage() const;

    // Each edit of the contact locks sharing until the next check.
    void setSearchQuery(const QString &text);
    void setWhatsAppPhoneNumber(const QString &text);
    void setEmail(const QString &text);
    void setCountryIsoCode(const QString &code);
    void setDialCode(const QString &code);
    void setPromoStyle(PromoCardStyle style);
    void setPromoRestaurantName(const QString &text);
    void setPromoHeadline(const QString &text);

    QCoro::Task<> fetchAllData();
    QCoro::Task<> fetchProfile();
    QCoro::Task<> fetchOverview();
    QCoro::Task<> fetchReferrals();
    // Shows page `index` and reloads the overview or the list; does not wait.
    void setSelectedIndex(int index);
    // Shows the details fetched for the referral; true when they came.
    QCoro::Task<bool> openReferralDetails(ReferralModel referral);
    void closeReferralDetails();
    QCoro::Task<QList<Json>> getPlaceSuggestions(QString query);
    // Registers the contact as a referral; true when sharing was unlocked.
    // A check while one runs is refused, so that one restaurant is not
    // registered twice.
    QCoro::Task<bool> checkAndContinue();
    QCoro::Task<> shareOnWhatsApp();
    QCoro::Task<> shareByEmail();
    QCoro::Task<bool> claimReferral(int planId, QString referralId);

    // The links the share buttons open, for a number's digits and an address.
    QUrl whatsAppLink(const QString &digits) const;
    QUrl emailLink(const QString &address) const;
    // The same links opened, with their failure toasts; for the resend card.
    QCoro::Task<> openWhatsApp(QString number);
    QCoro::Task<> openEmail(QString address);

    static bool isValidEmail(const QString &text);

signals:
    void changed();

private:
    Operation loadingOperation(const QString &name, bool *busy);
    QCoro::Task<> fetchDataForIndex(int index);
    bool guardSharing();
    void notify() { emit changed(); }

    RestaurantReferRepository &m_repository;
    Options m_options;
    bool m_isLoading = false;
    bool m_isChecking = false;
    int m_selectedIndex = 0;
    std::optional<ReferralOverviewModel> m_overview;
    QList<ReferralModel> m_referrals;
    QList<ReferralActivePlanModel> m_activePlans;
    std::optional<ReferralModel> m_selectedReferral;
    QString m_referralCode;
    QString m_referralLink;
    QString m_searchQuery;
    QString m_countryIsoCode = QStringLiteral("IN");
    QString m_dialCode = QStringLiteral("+91");
    QString m_whatsAppPhoneNumber;
    QString m_email;
    bool m_isSharingUnlocked = false;
    PromoCardStyle m_promoStyle = PromoCardStyle::teal;
    QString m_promoRestaurantName;
    QString m_promoHeadline;
};

}   // namespace restaurantrefer
