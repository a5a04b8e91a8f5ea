#include "core/prefs/app_pref.h"

#include "core/prefs/password_hash.h"
#include "core/prefs/pref_keys.h"
#include "core/prefs/pref_store.h"
#include "core/prefs/secret_store.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QDebug>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

namespace {

// Names of the payment-gateway credentials in the protected storage.
const QString kPesapalConsumerKey = QStringLiteral("PesapalConsumerKey");
const QString kPesapalConsumerSecret = QStringLiteral("PesapalConsumerSecret");

struct PrefState {
    QString storeFile;   // empty: the default location
    std::unique_ptr<PrefStore> store;
    AppPref::ProblemReporter reporter;
    std::unique_ptr<SecretStore> secrets;
    quint64 hashRequests = 0;   // orders the salted-hash writes, which finish off-thread
    quint64 passwordRequest = 0;
    quint64 otpRequest = 0;
};

PrefState &state()
{
    static PrefState s;
    return s;
}

PrefStore &store()
{
    PrefStore *open = state().store.get();
    if (!open)
        throw std::logic_error("AppPref used before AppPref::init()");
    return *open;
}

QString defaultStoreFile()
{
    const QByteArray fromEnvironment = qgetenv("TABLORIX_PREFS_FILE");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.json");
}

QString resolvedStoreFile()
{
    return state().storeFile.isEmpty() ? defaultStoreFile() : state().storeFile;
}

void saveOnQuit()
{
    if (state().store)
        state().store->saveNow();
}

template<typename T>
const T *stored(PrefKeyId id)
{
    const PrefValue *value = store().find(id);
    return value ? std::get_if<T>(value) : nullptr;
}

std::optional<QString> textOpt(PrefKeyId id)
{
    const QString *v = stored<QString>(id);
    return v ? std::optional<QString>(*v) : std::nullopt;
}

QString textOr(PrefKeyId id, const QString &fallback)
{
    const QString *v = stored<QString>(id);
    return v ? *v : fallback;
}

std::optional<bool> boolOpt(PrefKeyId id)
{
    const bool *v = stored<bool>(id);
    return v ? std::optional<bool>(*v) : std::nullopt;
}

bool boolOr(PrefKeyId id, bool fallback)
{
    const bool *v = stored<bool>(id);
    return v ? *v : fallback;
}

qint64 intOr(PrefKeyId id, qint64 fallback)
{
    const qint64 *v = stored<qint64>(id);
    return v ? *v : fallback;
}

double doubleOr(PrefKeyId id, double fallback)
{
    const double *v = stored<double>(id);
    return v ? *v : fallback;
}

QStringList listOf(PrefKeyId id)
{
    const QStringList *v = stored<QStringList>(id);
    return v ? *v : QStringList();
}

QCoro::Task<bool> put(PrefKeyId id, const QString &value)
{
    return store().put(id, PrefValue(std::in_place_type<QString>, value));
}

QCoro::Task<bool> put(PrefKeyId id, bool value)
{
    return store().put(id, PrefValue(std::in_place_type<bool>, value));
}

QCoro::Task<bool> put(PrefKeyId id, qint64 value)
{
    return store().put(id, PrefValue(std::in_place_type<qint64>, value));
}

QCoro::Task<bool> put(PrefKeyId id, double value)
{
    return store().put(id, PrefValue(std::in_place_type<double>, value));
}

QCoro::Task<bool> put(PrefKeyId id, const QStringList &value)
{
    // A deep copy, so that the caller's later changes cannot reach the store.
    QStringList copy;
    copy.reserve(value.size());
    for (const QString &item : value)
        copy.append(item);
    return store().put(id, PrefValue(std::in_place_type<QStringList>, std::move(copy)));
}

// Hashing takes a noticeable moment, so it runs off the event loop; of two
// quick calls for one key the later wins.
QCoro::Task<bool> putHashed(PrefKeyId id, quint64 request, QString value)
{
    auto future = QtConcurrent::run([value] { return PasswordHash::make(value); });
    const QString hashed = co_await future;
    if (!state().store)
        co_return false;
    const quint64 latest = id == PrefKeyId::userPassword ? state().passwordRequest : state().otpRequest;
    if (request != latest) {
        auto flushing = state().store->flush();
        co_return co_await std::move(flushing);
    }
    if (hashed.isEmpty()) {
        qWarning() << "preferences: no salted hash could be made";
        co_return false;
    }
    auto saving = put(id, hashed);
    co_return co_await std::move(saving);
}

QCoro::Task<bool> startHashed(PrefKeyId id, const QString &value)
{
    store();   // a call before init fails here, not inside the coroutine
    const quint64 request = ++state().hashRequests;
    (id == PrefKeyId::userPassword ? state().passwordRequest : state().otpRequest) = request;
    return putHashed(id, request, value);
}

QCoro::Task<bool> verifyHashed(QString stored, QString value)
{
    if (stored.isEmpty())
        co_return false;
    auto future = QtConcurrent::run([stored, value] { return PasswordHash::verify(value, stored); });
    co_return co_await future;
}

QCoro::Task<bool> settled(bool result)
{
    co_return result;
}

QCoro::Task<bool> writeSecret(const QString &name, const QString &value)
{
    store();
    const bool ok = AppPref::secretStore().write(name, value);
    if (!ok)
        qWarning().noquote() << "preferences: the credential" << name << "could not be stored";
    return settled(ok);
}

}   // namespace

QCoro::Task<> AppPref::init()
{
    PrefState &s = state();
    const QString path = resolvedStoreFile();
    if (s.store && s.store->path() == path)
        co_return;
    s.store.reset();   // a store at another path: saved and closed first

    auto opened = std::make_unique<PrefStore>(path);
    const PrefStore::OpenReport report = opened->open();
    s.store = std::move(opened);

    if (QCoreApplication *app = QCoreApplication::instance()) {
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &saveOnQuit);
        }
    }

    if (report.setAside) {
        const QString message =
            QString::fromLatin1("Preference store unreadable: ") + report.problem + QString::fromLatin1(":::");
        qWarning().noquote() << message;
        if (s.reporter)
            s.reporter(message, QString::fromLatin1("AppPref init"));
    }
}

bool AppPref::isOpen()
{
    return state().store != nullptr;
}

void AppPref::setStoreFile(const QString &path)
{
    state().storeFile = path;
}

QString AppPref::storeFile()
{
    return resolvedStoreFile();
}

QCoro::Task<bool> AppPref::flush()
{
    return store().flush();
}

void AppPref::setProblemReporter(ProblemReporter reporter)
{
    state().reporter = std::move(reporter);
}

void AppPref::setSecretStore(std::unique_ptr<SecretStore> secrets)
{
    state().secrets = std::move(secrets);
}

SecretStore &AppPref::secretStore()
{
    if (!state().secrets)
        state().secrets = SecretStore::createPlatformStore();
    return *state().secrets;
}

QCoro::Task<bool> AppPref::verifyUserPassword(const QString &value)
{
    return verifyHashed(textOr(PrefKeyId::userPassword, QString()), value);
}

QCoro::Task<bool> AppPref::verifyEmailOTP(const QString &value)
{
    return verifyHashed(textOr(PrefKeyId::emailOTP, QString()), value);
}

QString AppPref::programVersion()
{
    return QStringLiteral("112.0.7");
}

QString AppPref::shownVersion()
{
    const std::optional<QString> stored = getWindowsVersion();
    return stored && !stored->isEmpty() ? *stored : programVersion();
}

QCoro::Task<bool> AppPref::setIsRestaurantLogin()
{
    return put(PrefKeyId::isRestaurantLogin, true);
}
QCoro::Task<bool> AppPref::setIsSetupDone()
{
    return put(PrefKeyId::isSetupDone, false);
}
QCoro::Task<bool> AppPref::setIsOnboardingCompleted()
{
    return put(PrefKeyId::isOnboardingCompleted, true);
}
QCoro::Task<bool> AppPref::setUserPassword(const QString &value)
{
    return startHashed(PrefKeyId::userPassword, value);
}
QCoro::Task<bool> AppPref::setEmailOTP(const QString &value)
{
    return startHashed(PrefKeyId::emailOTP, value);
}
QCoro::Task<bool> AppPref::setPesapalConsumerKey(const QString &value)
{
    return writeSecret(kPesapalConsumerKey, value);
}
QCoro::Task<bool> AppPref::setPesapalConsumerSecret(const QString &value)
{
    return writeSecret(kPesapalConsumerSecret, value);
}
QCoro::Task<bool> AppPref::removeSecondaryPrintScript()
{
    return store().remove(PrefKeyId::secondaryPrintScript);
}
QCoro::Task<bool> AppPref::setWindowsVersion()
{
    return put(PrefKeyId::windowsVersion, programVersion());
}
QCoro::Task<bool> AppPref::setSoftwareUpdate()
{
    return put(PrefKeyId::softwareUpdate, QStringLiteral("true"));
}
QCoro::Task<bool> AppPref::setIsWindowsUpdateDialog()
{
    return put(PrefKeyId::isWindowsUpdateDialog, true);
}

QCoro::Task<> AppPref::removeUpdate()
{
    auto removing = store().remove(PrefKeyId::softwareUpdate);
    co_await std::move(removing);
}

qint64 AppPref::getShopTimezoneOffsetMinutes()
{
    if (const qint64 *stored = ::stored<qint64>(PrefKeyId::shopTimezoneOffsetMinutes))
        return *stored;
    // Seconds divide into whole minutes the same way microseconds do, truncated toward zero.
    return QDateTime::currentDateTime().offsetFromUtc() / 60;
}

std::optional<QString> AppPref::getShopId()
{
    return textOpt(PrefKeyId::shopId);
}
QCoro::Task<bool> AppPref::setShopId(const QString &value)
{
    return put(PrefKeyId::shopId, value);
}
std::optional<QString> AppPref::getUserId()
{
    return textOpt(PrefKeyId::userId);
}
QCoro::Task<bool> AppPref::setUserId(const QString &value)
{
    return put(PrefKeyId::userId, value);
}
std::optional<QString> AppPref::getUserName()
{
    return textOpt(PrefKeyId::userName);
}
QCoro::Task<bool> AppPref::setUserName(const QString &value)
{
    return put(PrefKeyId::userName, value);
}
std::optional<QString> AppPref::getUserType()
{
    return textOpt(PrefKeyId::userType);
}
QCoro::Task<bool> AppPref::setUserType(const QString &value)
{
    return put(PrefKeyId::userType, value);
}
std::optional<QString> AppPref::getUserCode()
{
    return textOpt(PrefKeyId::userCode);
}
QCoro::Task<bool> AppPref::setUserCode(const QString &value)
{
    return put(PrefKeyId::userCode, value);
}
bool AppPref::getIsUserLogin()
{
    return boolOr(PrefKeyId::isUserLogin, false);
}
QCoro::Task<bool> AppPref::setIsUserLogin(bool value)
{
    return put(PrefKeyId::isUserLogin, value);
}
bool AppPref::getIsAdminLogin()
{
    return boolOr(PrefKeyId::isAdminLogin, false);
}
QCoro::Task<bool> AppPref::setIsAdminLogin(bool value)
{
    return put(PrefKeyId::isAdminLogin, value);
}
std::optional<bool> AppPref::getIsDemoMode()
{
    return boolOpt(PrefKeyId::isDemoMode);
}
QCoro::Task<bool> AppPref::setIsDemoMode(bool value)
{
    return put(PrefKeyId::isDemoMode, value);
}
std::optional<bool> AppPref::getIsSignUpDone()
{
    return boolOpt(PrefKeyId::isSignUpDone);
}
QCoro::Task<bool> AppPref::setIsSignUpDone(bool value)
{
    return put(PrefKeyId::isSignUpDone, value);
}
std::optional<bool> AppPref::getIsOutletLogin()
{
    return boolOpt(PrefKeyId::isOutletLogin);
}
QCoro::Task<bool> AppPref::setIsOutletLogin(bool value)
{
    return put(PrefKeyId::isOutletLogin, value);
}
std::optional<bool> AppPref::getIsPartnerLogin()
{
    return boolOpt(PrefKeyId::isPartnerLogin);
}
QCoro::Task<bool> AppPref::setIsPartnerLogin(bool value)
{
    return put(PrefKeyId::isPartnerLogin, value);
}
std::optional<QString> AppPref::getPartnerUserId()
{
    return textOpt(PrefKeyId::partnerUserId);
}
QCoro::Task<bool> AppPref::setPartnerUserId(const QString &value)
{
    return put(PrefKeyId::partnerUserId, value);
}
QCoro::Task<bool> AppPref::setShopLastID(const QString &value)
{
    return put(PrefKeyId::shopLastId, value);
}
QCoro::Task<bool> AppPref::setSubdomain(const QString &value)
{
    return put(PrefKeyId::subdomain, value);
}
bool AppPref::getIsOnboardingCompleted()
{
    return boolOr(PrefKeyId::isOnboardingCompleted, false);
}
bool AppPref::getQuestionCompleted()
{
    return boolOr(PrefKeyId::questionCompleted, true);
}
QCoro::Task<bool> AppPref::setQuestionCompleted(bool value)
{
    return put(PrefKeyId::questionCompleted, value);
}
bool AppPref::getIsDummyData()
{
    return boolOr(PrefKeyId::isDummyData, false);
}
QCoro::Task<bool> AppPref::setIsDummyData(bool value)
{
    return put(PrefKeyId::isDummyData, value);
}
QString AppPref::getAdminPassword()
{
    return textOr(PrefKeyId::isAdminPassword, QStringLiteral("false"));
}
QCoro::Task<bool> AppPref::setAdminPassword(const QString &value)
{
    return put(PrefKeyId::isAdminPassword, value);
}
bool AppPref::getIsUserAlreadyLoggedIn()
{
    return boolOr(PrefKeyId::isUserAlreadyLoggedIn, false);
}
QCoro::Task<bool> AppPref::setIsUserAlreadyLoggedIn(bool value)
{
    return put(PrefKeyId::isUserAlreadyLoggedIn, value);
}
QString AppPref::getLoggedInDeviceId()
{
    return textOr(PrefKeyId::loggedInDeviceId, QString());
}
QCoro::Task<bool> AppPref::setLoggedInDeviceId(const QString &value)
{
    return put(PrefKeyId::loggedInDeviceId, value);
}
std::optional<QString> AppPref::getShopName()
{
    return textOpt(PrefKeyId::shopName);
}
QCoro::Task<bool> AppPref::setShopName(const QString &value)
{
    return put(PrefKeyId::shopName, value);
}
std::optional<QString> AppPref::getShopEmail()
{
    return textOpt(PrefKeyId::shopEmail);
}
QCoro::Task<bool> AppPref::setShopEmail(const QString &value)
{
    return put(PrefKeyId::shopEmail, value);
}
std::optional<QString> AppPref::getShopPhoneNo()
{
    return textOpt(PrefKeyId::shopNumber);
}
QCoro::Task<bool> AppPref::setShopPhoneNo(const QString &value)
{
    return put(PrefKeyId::shopNumber, value);
}
std::optional<QString> AppPref::getShopAddress()
{
    return textOpt(PrefKeyId::shopAddress);
}
QCoro::Task<bool> AppPref::setShopAddress(const QString &value)
{
    return put(PrefKeyId::shopAddress, value);
}
std::optional<QString> AppPref::getShopWebsite()
{
    return textOpt(PrefKeyId::shopWebsite);
}
QCoro::Task<bool> AppPref::setShopWebsite(const QString &value)
{
    return put(PrefKeyId::shopWebsite, value);
}
QString AppPref::getShopCountry()
{
    return textOr(PrefKeyId::shopCountry, QString());
}
QCoro::Task<bool> AppPref::setShopCountry(const QString &value)
{
    return put(PrefKeyId::shopCountry, value);
}
QString AppPref::getCountryName()
{
    return textOr(PrefKeyId::shopCountryName, QString());
}
QCoro::Task<bool> AppPref::setCountryName(const QString &value)
{
    return put(PrefKeyId::shopCountryName, value);
}
std::optional<QString> AppPref::getShopCountryCode()
{
    return textOpt(PrefKeyId::shopCountryCode);
}
QCoro::Task<bool> AppPref::setShopCountryCode(const QString &value)
{
    return put(PrefKeyId::shopCountryCode, value);
}
QCoro::Task<bool> AppPref::setShopState(const QString &value)
{
    return put(PrefKeyId::shopState, value);
}
QString AppPref::getShopSubDomain()
{
    return textOr(PrefKeyId::shopSubDomain, QString());
}
QCoro::Task<bool> AppPref::setShopSubDomain(const QString &value)
{
    return put(PrefKeyId::shopSubDomain, value);
}
std::optional<QString> AppPref::getRestaurantLogo()
{
    return textOpt(PrefKeyId::restaurantLogo);
}
QCoro::Task<bool> AppPref::setRestaurantLogo(const QString &value)
{
    return put(PrefKeyId::restaurantLogo, value);
}
std::optional<QString> AppPref::getShopLogoBase64()
{
    return textOpt(PrefKeyId::shopLogoBase64);
}
QCoro::Task<bool> AppPref::setShopLogoBase64(const QString &value)
{
    return put(PrefKeyId::shopLogoBase64, value);
}
std::optional<QString> AppPref::getShopTaxNumber()
{
    return textOpt(PrefKeyId::shopTaxNumber);
}
QCoro::Task<bool> AppPref::setShopTaxNumber(const QString &value)
{
    return put(PrefKeyId::shopTaxNumber, value);
}
QString AppPref::getTaxLableName()
{
    return textOr(PrefKeyId::taxLabelName, QString());
}
QCoro::Task<bool> AppPref::setTaxLableName(const QString &value)
{
    return put(PrefKeyId::taxLabelName, value);
}
std::optional<QString> AppPref::getShopCurrency()
{
    return textOpt(PrefKeyId::shopCurrency);
}
QCoro::Task<bool> AppPref::setShopCurrency(const QString &value)
{
    return put(PrefKeyId::shopCurrency, value);
}
QString AppPref::getDecimalType()
{
    return textOr(PrefKeyId::decimalType, QStringLiteral("2"));
}
QCoro::Task<bool> AppPref::setDecimalType(const QString &value)
{
    return put(PrefKeyId::decimalType, value);
}
QString AppPref::getShopDateFormat()
{
    return textOr(PrefKeyId::shopDateFormat, QStringLiteral("DD/MM/YYYY"));
}
QCoro::Task<bool> AppPref::setShopDateFormat(const QString &value)
{
    return put(PrefKeyId::shopDateFormat, value);
}
QCoro::Task<bool> AppPref::setShopTimezoneOffsetMinutes(qint64 value)
{
    return put(PrefKeyId::shopTimezoneOffsetMinutes, value);
}
bool AppPref::getIsRoundOff()
{
    return boolOr(PrefKeyId::isRoundOff, false);
}
QCoro::Task<bool> AppPref::setIsRoundOff(bool value)
{
    return put(PrefKeyId::isRoundOff, value);
}
qint64 AppPref::getRoundOffType()
{
    return intOr(PrefKeyId::roundOffType, 0);
}
QCoro::Task<bool> AppPref::setRoundOffType(qint64 value)
{
    return put(PrefKeyId::roundOffType, value);
}
QString AppPref::getRoundOffMode()
{
    return textOr(PrefKeyId::roundOffMode, QStringLiteral("±"));
}
QCoro::Task<bool> AppPref::setRoundOffMode(const QString &value)
{
    return put(PrefKeyId::roundOffMode, value);
}
qint64 AppPref::getPosMode()
{
    return intOr(PrefKeyId::posMode, 2);
}
QCoro::Task<bool> AppPref::setPosMode(qint64 value)
{
    return put(PrefKeyId::posMode, value);
}
QCoro::Task<bool> AppPref::setShortCodeSearchType(const QString &value)
{
    return put(PrefKeyId::shortCodeSearchType, value);
}
bool AppPref::getIsDineIn()
{
    return boolOr(PrefKeyId::isDineIn, true);
}
QCoro::Task<bool> AppPref::setIsDineIn(bool value)
{
    return put(PrefKeyId::isDineIn, value);
}
bool AppPref::getIsTakeAway()
{
    return boolOr(PrefKeyId::isTakeAway, true);
}
QCoro::Task<bool> AppPref::setIsTakeAway(bool value)
{
    return put(PrefKeyId::isTakeAway, value);
}
bool AppPref::getIsHomeDelivery()
{
    return boolOr(PrefKeyId::isHomeDelivery, true);
}
QCoro::Task<bool> AppPref::setIsHomeDelivery(bool value)
{
    return put(PrefKeyId::isHomeDelivery, value);
}
bool AppPref::getIsPlaceOrderDialogDI()
{
    return boolOr(PrefKeyId::isPlaceOrderDialogDI, true);
}
QCoro::Task<bool> AppPref::setIsPlaceOrderDialogDI(bool value)
{
    return put(PrefKeyId::isPlaceOrderDialogDI, value);
}
bool AppPref::getIsPlaceOrderDialogTA()
{
    return boolOr(PrefKeyId::isPlaceOrderDialogTA, true);
}
QCoro::Task<bool> AppPref::setIsPlaceOrderDialogTA(bool value)
{
    return put(PrefKeyId::isPlaceOrderDialogTA, value);
}
bool AppPref::getIsSeperateQty()
{
    return boolOr(PrefKeyId::seperateQty, false);
}
QCoro::Task<bool> AppPref::setIsSeperateQty(bool value)
{
    return put(PrefKeyId::seperateQty, value);
}
bool AppPref::getIsManualQuantity()
{
    return boolOr(PrefKeyId::isManualQuantity, false);
}
QCoro::Task<bool> AppPref::setIsManualQuantity(bool value)
{
    return put(PrefKeyId::isManualQuantity, value);
}
bool AppPref::getIsSeatWiseOrdering()
{
    return boolOr(PrefKeyId::isSeatWiseOrdering, false);
}
QCoro::Task<bool> AppPref::setIsSeatWiseOrdering(bool value)
{
    return put(PrefKeyId::isSeatWiseOrdering, value);
}
bool AppPref::getIsMergeKOT()
{
    return boolOr(PrefKeyId::isMergeKOT, false);
}
QCoro::Task<bool> AppPref::setIsMergeKOT(bool value)
{
    return put(PrefKeyId::isMergeKOT, value);
}
bool AppPref::getIsPaymentMethodQuickSettle()
{
    return boolOr(PrefKeyId::isPaymentMethodQuickSettle, false);
}
QCoro::Task<bool> AppPref::setIsPaymentMethodQuickSettle(bool value)
{
    return put(PrefKeyId::isPaymentMethodQuickSettle, value);
}
bool AppPref::getGenerateKotForSettle()
{
    return boolOr(PrefKeyId::isGenerateKotForSettle, true);
}
QCoro::Task<bool> AppPref::setIsGenerateKotForSettle(bool value)
{
    return put(PrefKeyId::isGenerateKotForSettle, value);
}
std::optional<bool> AppPref::getIsEstimate()
{
    return boolOpt(PrefKeyId::isEstimate);
}
QCoro::Task<bool> AppPref::setIsEstimate(bool value)
{
    return put(PrefKeyId::isEstimate, value);
}
bool AppPref::getIsDeleteItemAutoPrinter()
{
    return boolOr(PrefKeyId::isDeleteItemAutoPrinter, false);
}
QCoro::Task<bool> AppPref::setIsDeleteItemAutoPrinter(bool value)
{
    return put(PrefKeyId::isDeleteItemAutoPrinter, value);
}
bool AppPref::getIsItemNotes()
{
    return boolOr(PrefKeyId::isItemNotes, false);
}
QCoro::Task<bool> AppPref::setIsItemNotes(bool value)
{
    return put(PrefKeyId::isItemNotes, value);
}
bool AppPref::getIsWhatsappField()
{
    return boolOr(PrefKeyId::isWhatsappField, true);
}
QCoro::Task<bool> AppPref::setIsWhatsappField(bool value)
{
    return put(PrefKeyId::isWhatsappField, value);
}
bool AppPref::getIsCarNumber()
{
    return boolOr(PrefKeyId::isCarNumber, false);
}
QCoro::Task<bool> AppPref::setIsCarNumber(bool value)
{
    return put(PrefKeyId::isCarNumber, value);
}
std::optional<bool> AppPref::getIsAddressSuggestion()
{
    return boolOpt(PrefKeyId::isSuggestion);
}
QCoro::Task<bool> AppPref::setIsAddressSuggestion(bool value)
{
    return put(PrefKeyId::isSuggestion, value);
}
bool AppPref::getIsPayLaterDefault()
{
    return boolOr(PrefKeyId::isPayLaterDefault, false);
}
QCoro::Task<bool> AppPref::setIsPayLaterDefault(bool value)
{
    return put(PrefKeyId::isPayLaterDefault, value);
}
bool AppPref::getIsDeliveryChargeEnabled()
{
    return boolOr(PrefKeyId::isDeliveryChargeEnabled, false);
}
QCoro::Task<bool> AppPref::setIsDeliveryChargeEnabled(bool value)
{
    return put(PrefKeyId::isDeliveryChargeEnabled, value);
}
QString AppPref::getManualDeliveryCharges()
{
    return textOr(PrefKeyId::manualDeliveryCharges, QString());
}
QCoro::Task<bool> AppPref::setManualDeliveryCharges(const QString &value)
{
    return put(PrefKeyId::manualDeliveryCharges, value);
}
bool AppPref::getIsCreditEnabled()
{
    return boolOr(PrefKeyId::isCreditEnabled, true);
}
QCoro::Task<bool> AppPref::setIsCreditEnabled(bool value)
{
    return put(PrefKeyId::isCreditEnabled, value);
}
bool AppPref::getIsHideBalance()
{
    return boolOr(PrefKeyId::isHideBalance, true);
}
QCoro::Task<bool> AppPref::setIsHideBalance(bool value)
{
    return put(PrefKeyId::isHideBalance, value);
}
QString AppPref::getTaxBasis()
{
    return textOr(PrefKeyId::taxBasis, QStringLiteral("onSale"));
}
QCoro::Task<bool> AppPref::setTaxBasis(const QString &value)
{
    return put(PrefKeyId::taxBasis, value);
}
QString AppPref::getActiveOrderSortOrder()
{
    return textOr(PrefKeyId::activeOrderSortOrder, QStringLiteral("Newest First"));
}
QCoro::Task<bool> AppPref::setActiveOrderSortOrder(const QString &value)
{
    return put(PrefKeyId::activeOrderSortOrder, value);
}
QString AppPref::getItemListSortOrder()
{
    return textOr(PrefKeyId::itemListSortOrder, QStringLiteral("A-Z"));
}
QCoro::Task<bool> AppPref::setItemListSortOrder(const QString &value)
{
    return put(PrefKeyId::itemListSortOrder, value);
}
bool AppPref::getIsItemSortingEnable()
{
    return boolOr(PrefKeyId::isItemSortingEnable, false);
}
QCoro::Task<bool> AppPref::setIsItemSortingEnable(bool value)
{
    return put(PrefKeyId::isItemSortingEnable, value);
}
QString AppPref::getMergedTableGroups()
{
    return textOr(PrefKeyId::mergedTableGroups, QString());
}
QCoro::Task<bool> AppPref::setMergedTableGroups(const QString &value)
{
    return put(PrefKeyId::mergedTableGroups, value);
}
std::optional<QString> AppPref::getInvoiceCount()
{
    return textOpt(PrefKeyId::invoiceCount);
}
QCoro::Task<bool> AppPref::setInvoiceCount(const QString &value)
{
    return put(PrefKeyId::invoiceCount, value);
}
QStringList AppPref::getOfflineInvoiceIdList()
{
    return listOf(PrefKeyId::offlineInvoiceIdList);
}
QCoro::Task<bool> AppPref::setOfflineInvoiceIdList(const QStringList &value)
{
    return put(PrefKeyId::offlineInvoiceIdList, value);
}
qint64 AppPref::getKotCount()
{
    return intOr(PrefKeyId::kotCount, 0);
}
QCoro::Task<bool> AppPref::setKotCount(qint64 value)
{
    return put(PrefKeyId::kotCount, value);
}
bool AppPref::getIsDiscountGroupMenuSync()
{
    return boolOr(PrefKeyId::isDiscountGroupMenuSync, false);
}
QCoro::Task<bool> AppPref::setIsDiscountGroupMenuSync(bool value)
{
    return put(PrefKeyId::isDiscountGroupMenuSync, value);
}
bool AppPref::getIsUpdateMenu()
{
    return boolOr(PrefKeyId::isUpdateMenu, false);
}
QCoro::Task<bool> AppPref::setIsUpdateMenu(bool value)
{
    return put(PrefKeyId::isUpdateMenu, value);
}
QStringList AppPref::getPrinterList()
{
    return listOf(PrefKeyId::savedPrinterList);
}
QCoro::Task<bool> AppPref::setPrinterList(const QStringList &value)
{
    return put(PrefKeyId::savedPrinterList, value);
}
qint64 AppPref::getPrintingMode()
{
    return intOr(PrefKeyId::printingMode, 2);
}
QCoro::Task<bool> AppPref::setPrintingMode(qint64 value)
{
    return put(PrefKeyId::printingMode, value);
}
QString AppPref::getPrimaryPrintScript()
{
    return textOr(PrefKeyId::primaryPrintScript, QStringLiteral("latin"));
}
QCoro::Task<bool> AppPref::setPrimaryPrintScript(const QString &value)
{
    return put(PrefKeyId::primaryPrintScript, value);
}
std::optional<QString> AppPref::getSecondaryPrintScript()
{
    return textOpt(PrefKeyId::secondaryPrintScript);
}
QCoro::Task<bool> AppPref::setSecondaryPrintScript(const QString &value)
{
    return put(PrefKeyId::secondaryPrintScript, value);
}
bool AppPref::getDualLanguagePrint()
{
    return boolOr(PrefKeyId::dualLanguagePrint, false);
}
QCoro::Task<bool> AppPref::setDualLanguagePrint(bool value)
{
    return put(PrefKeyId::dualLanguagePrint, value);
}
double AppPref::getFontSizeForPrint()
{
    return doubleOr(PrefKeyId::fontSizeForPrint, 1.0);
}
QCoro::Task<bool> AppPref::setFontSizeForPrint(double value)
{
    return put(PrefKeyId::fontSizeForPrint, value);
}
double AppPref::getRestaurantLogoSize()
{
    return doubleOr(PrefKeyId::restaurantLogoSize, 100.0);
}
QCoro::Task<bool> AppPref::setRestaurantLogoSize(double value)
{
    return put(PrefKeyId::restaurantLogoSize, value);
}
double AppPref::getQrCodeSize()
{
    return doubleOr(PrefKeyId::qrCodeSize, 100.0);
}
QCoro::Task<bool> AppPref::setQrCodeSize(double value)
{
    return put(PrefKeyId::qrCodeSize, value);
}
bool AppPref::getIsShopLogo()
{
    return boolOr(PrefKeyId::isShopLogo, true);
}
QCoro::Task<bool> AppPref::setIsShopLogo(bool value)
{
    return put(PrefKeyId::isShopLogo, value);
}
bool AppPref::getIsResName()
{
    return boolOr(PrefKeyId::setResName, true);
}
QCoro::Task<bool> AppPref::setIsResName(bool value)
{
    return put(PrefKeyId::setResName, value);
}
bool AppPref::getIsResAdd()
{
    return boolOr(PrefKeyId::setResAddress, true);
}
QCoro::Task<bool> AppPref::setIsResAdd(bool value)
{
    return put(PrefKeyId::setResAddress, value);
}
bool AppPref::getIsResMoNo()
{
    return boolOr(PrefKeyId::setResMoNo, true);
}
QCoro::Task<bool> AppPref::setIsResMoNo(bool value)
{
    return put(PrefKeyId::setResMoNo, value);
}
bool AppPref::getIsWebsiteNm()
{
    return boolOr(PrefKeyId::setWebsiteName, true);
}
QCoro::Task<bool> AppPref::setIsWebsiteNm(bool value)
{
    return put(PrefKeyId::setWebsiteName, value);
}
bool AppPref::getIsOrderId()
{
    return boolOr(PrefKeyId::setOrderId, true);
}
QCoro::Task<bool> AppPref::setIsOrderId(bool value)
{
    return put(PrefKeyId::setOrderId, value);
}
bool AppPref::getIsOrderType()
{
    return boolOr(PrefKeyId::setOrderType, true);
}
QCoro::Task<bool> AppPref::setIsOrderType(bool value)
{
    return put(PrefKeyId::setOrderType, value);
}
bool AppPref::getIsOrderTime()
{
    return boolOr(PrefKeyId::setOrderTime, true);
}
QCoro::Task<bool> AppPref::setIsOrderTime(bool value)
{
    return put(PrefKeyId::setOrderTime, value);
}
bool AppPref::getIsCustomerName()
{
    return boolOr(PrefKeyId::setCustomerNm, true);
}
QCoro::Task<bool> AppPref::setIsCustomerName(bool value)
{
    return put(PrefKeyId::setCustomerNm, value);
}
bool AppPref::getIsCaptainName()
{
    return boolOr(PrefKeyId::isCaptainName, true);
}
QCoro::Task<bool> AppPref::setIsCaptainName(bool value)
{
    return put(PrefKeyId::isCaptainName, value);
}
bool AppPref::getIsPaymentType()
{
    return boolOr(PrefKeyId::setPaymentType, true);
}
QCoro::Task<bool> AppPref::setIsPaymentType(bool value)
{
    return put(PrefKeyId::setPaymentType, value);
}
bool AppPref::getIsPayment()
{
    return boolOr(PrefKeyId::setPayment, true);
}
QCoro::Task<bool> AppPref::setIsPayment(bool value)
{
    return put(PrefKeyId::setPayment, value);
}
bool AppPref::getIsSubTotal()
{
    return boolOr(PrefKeyId::setSubTotal, true);
}
QCoro::Task<bool> AppPref::setIsSubTotal(bool value)
{
    return put(PrefKeyId::setSubTotal, value);
}
bool AppPref::getIsTax()
{
    return boolOr(PrefKeyId::setTax, true);
}
QCoro::Task<bool> AppPref::setIsTax(bool value)
{
    return put(PrefKeyId::setTax, value);
}
bool AppPref::getIsPowered()
{
    return boolOr(PrefKeyId::setPowered, true);
}
QCoro::Task<bool> AppPref::setIsPowered(bool value)
{
    return put(PrefKeyId::setPowered, value);
}
bool AppPref::getFullItemNameInBill()
{
    return boolOr(PrefKeyId::isFullItemNameInBill, false);
}
QCoro::Task<bool> AppPref::setFullItemNameInBill(bool value)
{
    return put(PrefKeyId::isFullItemNameInBill, value);
}
bool AppPref::getIsPrintQtyOnLeftSideOfBill()
{
    return boolOr(PrefKeyId::isPrintQtyOnLeftSideOfBill, false);
}
QCoro::Task<bool> AppPref::setIsPrintQtyOnLeftSideOfBill(bool value)
{
    return put(PrefKeyId::isPrintQtyOnLeftSideOfBill, value);
}
bool AppPref::getKotIdInBill()
{
    return boolOr(PrefKeyId::isKotIdInBill, false);
}
QCoro::Task<bool> AppPref::setIsKotIdInBill(bool value)
{
    return put(PrefKeyId::isKotIdInBill, value);
}
bool AppPref::getIsInvoiceTitle()
{
    return boolOr(PrefKeyId::isInvoiceTitle, false);
}
QCoro::Task<bool> AppPref::setIsInvoiceTitle(bool value)
{
    return put(PrefKeyId::isInvoiceTitle, value);
}
QString AppPref::getInvoiceTitle()
{
    return textOr(PrefKeyId::invoiceTitle, QString());
}
QCoro::Task<bool> AppPref::setInvoiceTitle(const QString &value)
{
    return put(PrefKeyId::invoiceTitle, value);
}
bool AppPref::getIsFssaiNumber()
{
    return boolOr(PrefKeyId::isFssaiNumber, false);
}
QCoro::Task<bool> AppPref::setIsFssaiNumber(bool value)
{
    return put(PrefKeyId::isFssaiNumber, value);
}
QString AppPref::getFssaiNumber()
{
    return textOr(PrefKeyId::fssaiNumber, QString());
}
QCoro::Task<bool> AppPref::setFssaiNumber(const QString &value)
{
    return put(PrefKeyId::fssaiNumber, value);
}
std::optional<bool> AppPref::getIsCustomerFot()
{
    return boolOpt(PrefKeyId::setCustomerFtr);
}
QCoro::Task<bool> AppPref::setIsCustomerFot(bool value)
{
    return put(PrefKeyId::setCustomerFtr, value);
}
std::optional<QString> AppPref::getCustomText()
{
    return textOpt(PrefKeyId::setCustomFtrText);
}
QCoro::Task<bool> AppPref::setCustomText(const QString &value)
{
    return put(PrefKeyId::setCustomFtrText, value);
}
bool AppPref::getIsQRCodeInBill()
{
    return boolOr(PrefKeyId::isQRCodeInBill, false);
}
QCoro::Task<bool> AppPref::setIsQRCodeInBill(bool value)
{
    return put(PrefKeyId::isQRCodeInBill, value);
}
QString AppPref::getTypeOfQrCode()
{
    return textOr(PrefKeyId::typeOfQrCode, QStringLiteral("0"));
}
QCoro::Task<bool> AppPref::setTypeOfQrCode(const QString &value)
{
    return put(PrefKeyId::typeOfQrCode, value);
}
QString AppPref::getQrCodeLink()
{
    return textOr(PrefKeyId::qrCodeLink, QString());
}
QCoro::Task<bool> AppPref::setQrCodeLink(const QString &value)
{
    return put(PrefKeyId::qrCodeLink, value);
}
bool AppPref::getIsPrintQRCode()
{
    return boolOr(PrefKeyId::isPrintQRCode, false);
}
QCoro::Task<bool> AppPref::setIsPrintQRCode(bool value)
{
    return put(PrefKeyId::isPrintQRCode, value);
}
bool AppPref::getIsReadyTimeOnKot()
{
    return boolOr(PrefKeyId::isReadyTimeOnKot, false);
}
QCoro::Task<bool> AppPref::setIsReadyTimeOnKot(bool value)
{
    return put(PrefKeyId::isReadyTimeOnKot, value);
}
bool AppPref::getIsStrikeReducedQtyOnKot()
{
    return boolOr(PrefKeyId::setStrikeReducedQtyOnKot, false);
}
QCoro::Task<bool> AppPref::setIsStrikeReducedQtyOnKot(bool value)
{
    return put(PrefKeyId::setStrikeReducedQtyOnKot, value);
}
bool AppPref::getIsExtraIndicator()
{
    return boolOr(PrefKeyId::isExtraIndicator, false);
}
QCoro::Task<bool> AppPref::isExtraIndicator(bool value)
{
    return put(PrefKeyId::isExtraIndicator, value);
}
QString AppPref::getExtraIndicator()
{
    return textOr(PrefKeyId::extraIndicator, QStringLiteral("#"));
}
QCoro::Task<bool> AppPref::setExtraIndicator(const QString &value)
{
    return put(PrefKeyId::extraIndicator, value);
}
bool AppPref::getIsSeparateKotForEachItem()
{
    return boolOr(PrefKeyId::setSeparateKotForEachItem, false);
}
QCoro::Task<bool> AppPref::setIsSeparateKotForEachItem(bool value)
{
    return put(PrefKeyId::setSeparateKotForEachItem, value);
}
bool AppPref::getSectionPrinter()
{
    return boolOr(PrefKeyId::sectionPrinter, false);
}
QCoro::Task<bool> AppPref::setSectionPrinter(bool value)
{
    return put(PrefKeyId::sectionPrinter, value);
}
bool AppPref::getIsPrintExtraCategoryName()
{
    return boolOr(PrefKeyId::setPrintExtraCategoryName, false);
}
QCoro::Task<bool> AppPref::setIsPrintExtraCategoryName(bool value)
{
    return put(PrefKeyId::setPrintExtraCategoryName, value);
}
bool AppPref::getIsAdminKotAutoPrint()
{
    return boolOr(PrefKeyId::isAdminKotAutoPrint, true);
}
QCoro::Task<bool> AppPref::setIsAdminKotAutoPrint(bool value)
{
    return put(PrefKeyId::isAdminKotAutoPrint, value);
}
std::optional<bool> AppPref::getIsAutoPrintExpenses()
{
    return boolOpt(PrefKeyId::setAutoPrintExpenses);
}
QCoro::Task<bool> AppPref::setIsAutoPrintExpenses(bool value)
{
    return put(PrefKeyId::setAutoPrintExpenses, value);
}
bool AppPref::getIsBeepSound()
{
    return boolOr(PrefKeyId::isBeepSound, true);
}
QCoro::Task<bool> AppPref::setIsBeepSound(bool value)
{
    return put(PrefKeyId::isBeepSound, value);
}
bool AppPref::getCashDrawerSetting()
{
    return boolOr(PrefKeyId::isCashDrawerOpen, true);
}
QCoro::Task<bool> AppPref::setCashDrawerSetting(bool value)
{
    return put(PrefKeyId::isCashDrawerOpen, value);
}
qint64 AppPref::getPrinterSendTimeoutSeconds()
{
    return intOr(PrefKeyId::printerSendTimeoutSeconds, 20);
}
QCoro::Task<bool> AppPref::setPrinterSendTimeoutSeconds(qint64 value)
{
    return put(PrefKeyId::printerSendTimeoutSeconds, value);
}
double AppPref::getWeightScaleMaxKg()
{
    return doubleOr(PrefKeyId::weightScaleMaxKg, 100.0);
}
QCoro::Task<bool> AppPref::setWeightScaleMaxKg(double value)
{
    return put(PrefKeyId::weightScaleMaxKg, value);
}
QString AppPref::getCustomizeLableSetting()
{
    return textOr(PrefKeyId::customizationLableSetting, QString());
}
QCoro::Task<bool> AppPref::setCustomizeLableSetting(const QString &value)
{
    return put(PrefKeyId::customizationLableSetting, value);
}
QCoro::Task<bool> AppPref::setItemIds(const QString &value)
{
    return put(PrefKeyId::itemIds, value);
}
std::optional<QString> AppPref::getCachedFontList()
{
    return textOpt(PrefKeyId::cachedFontList);
}
QCoro::Task<bool> AppPref::setCachedFontList(const QString &value)
{
    return put(PrefKeyId::cachedFontList, value);
}
bool AppPref::getIsOnlineOrderEnabled()
{
    return boolOr(PrefKeyId::isOnlineOrderEnabled, true);
}
QCoro::Task<bool> AppPref::setIsOnlineOrderEnabled(bool value)
{
    return put(PrefKeyId::isOnlineOrderEnabled, value);
}
bool AppPref::getAutoAcceptOnlineOrder()
{
    return boolOr(PrefKeyId::acceptOnlineOrders, false);
}
QCoro::Task<bool> AppPref::setAutoAcceptOnlineOrder(bool value)
{
    return put(PrefKeyId::acceptOnlineOrders, value);
}
bool AppPref::getOnlineAutoKOTPrint()
{
    return boolOr(PrefKeyId::onlineAutoKOTPrint, true);
}
QCoro::Task<bool> AppPref::setOnlineAutoKOTPrint(bool value)
{
    return put(PrefKeyId::onlineAutoKOTPrint, value);
}
bool AppPref::getOnlineAutoBillPrint()
{
    return boolOr(PrefKeyId::onlineAutoBillPrint, true);
}
QCoro::Task<bool> AppPref::setOnlineAutoBillPrint(bool value)
{
    return put(PrefKeyId::onlineAutoBillPrint, value);
}
bool AppPref::getIsConvertToPOS()
{
    return boolOr(PrefKeyId::isConvertToPOS, true);
}
QCoro::Task<bool> AppPref::setIsConvertToPOS(bool value)
{
    return put(PrefKeyId::isConvertToPOS, value);
}
qint64 AppPref::getMissedOrderTime()
{
    return intOr(PrefKeyId::missedOrderTime, 3);
}
QCoro::Task<bool> AppPref::setMissedOrderTime(qint64 value)
{
    return put(PrefKeyId::missedOrderTime, value);
}
qint64 AppPref::getDefaultPrepTimeMinutes()
{
    return intOr(PrefKeyId::defaultPrepTimeMinutes, 10);
}
QCoro::Task<bool> AppPref::setDefaultPrepTimeMinutes(qint64 value)
{
    return put(PrefKeyId::defaultPrepTimeMinutes, value);
}
qint64 AppPref::getPrepTimeStepMinutes()
{
    return intOr(PrefKeyId::prepTimeStepMinutes, 1);
}
QCoro::Task<bool> AppPref::setPrepTimeStepMinutes(qint64 value)
{
    return put(PrefKeyId::prepTimeStepMinutes, value);
}
QString AppPref::getOnlineOrderSound()
{
    return textOr(PrefKeyId::onlineOrderSound, QStringLiteral("caller_ringtone.mp3"));
}
QCoro::Task<bool> AppPref::setOnlineOrderSound(const QString &value)
{
    return put(PrefKeyId::onlineOrderSound, value);
}
QStringList AppPref::getOnlineOrderIdList()
{
    return listOf(PrefKeyId::onlineOrderIdList);
}
QCoro::Task<bool> AppPref::setOnlineOrderIdList(const QStringList &value)
{
    return put(PrefKeyId::onlineOrderIdList, value);
}
QString AppPref::getPaymentMethodName()
{
    return textOr(PrefKeyId::paymentMethodName, QStringLiteral("Cash"));
}
QCoro::Task<bool> AppPref::setPaymentMethodName(const QString &value)
{
    return put(PrefKeyId::paymentMethodName, value);
}
QCoro::Task<bool> AppPref::setPaymentMethod(qint64 value)
{
    return put(PrefKeyId::paymentMethod, value);
}
QCoro::Task<bool> AppPref::setSocketConnectionStatus(const QString &value)
{
    return put(PrefKeyId::socketConnectionStatus, value);
}
std::optional<QString> AppPref::getOpenBalance()
{
    return textOpt(PrefKeyId::openBalance);
}
QCoro::Task<bool> AppPref::setOpenBalance(const QString &value)
{
    return put(PrefKeyId::openBalance, value);
}
std::optional<QString> AppPref::getOpenBalanceDate()
{
    return textOpt(PrefKeyId::openBalanceDate);
}
QCoro::Task<bool> AppPref::setOpenBalanceDate(const QString &value)
{
    return put(PrefKeyId::openBalanceDate, value);
}
std::optional<QString> AppPref::getOpenBalanceDateSession()
{
    return textOpt(PrefKeyId::openBalanceDateSession);
}
QCoro::Task<bool> AppPref::setOpenBalanceDateSession(const QString &value)
{
    return put(PrefKeyId::openBalanceDateSession, value);
}
std::optional<QString> AppPref::getClosingBalanceDate()
{
    return textOpt(PrefKeyId::closingBalanceDate);
}
QCoro::Task<bool> AppPref::setClosingBalanceDate(const QString &value)
{
    return put(PrefKeyId::closingBalanceDate, value);
}
QCoro::Task<bool> AppPref::setIsOpenBalance(const QString &value)
{
    return put(PrefKeyId::isOpenBalance, value);
}
bool AppPref::getIsMergeExpense()
{
    return boolOr(PrefKeyId::isMergeExpense, false);
}
QCoro::Task<bool> AppPref::setIsMergeExpense(bool value)
{
    return put(PrefKeyId::isMergeExpense, value);
}
bool AppPref::getEndDayExtraDetails()
{
    return boolOr(PrefKeyId::endDayExtraDetails, false);
}
QCoro::Task<bool> AppPref::setEndDayExtraDetails(bool value)
{
    return put(PrefKeyId::endDayExtraDetails, value);
}
bool AppPref::getAutoPrintEndDaySummary()
{
    return boolOr(PrefKeyId::autoPrintEndDaySummary, false);
}
QCoro::Task<bool> AppPref::setAutoPrintEndDaySummary(bool value)
{
    return put(PrefKeyId::autoPrintEndDaySummary, value);
}
QString AppPref::getLanguageCode()
{
    return textOr(PrefKeyId::appLanguageCode, QStringLiteral("en"));
}
std::optional<QString> AppPref::getSavedLanguageCode()
{
    return textOpt(PrefKeyId::appLanguageCode);
}
QCoro::Task<bool> AppPref::setLanguageCode(const QString &value)
{
    return put(PrefKeyId::appLanguageCode, value);
}
QString AppPref::getMenuType()
{
    return textOr(PrefKeyId::menuType, QStringLiteral("v"));
}
QCoro::Task<bool> AppPref::setMenuType(const QString &value)
{
    return put(PrefKeyId::menuType, value);
}
double AppPref::getItemNameFontSize()
{
    return doubleOr(PrefKeyId::itemNameFontSize, 14.0);
}
QCoro::Task<bool> AppPref::setItemNameFontSize(double value)
{
    return put(PrefKeyId::itemNameFontSize, value);
}
double AppPref::getCategoryNameFontSize()
{
    return doubleOr(PrefKeyId::categoryFontSize, 14.0);
}
QCoro::Task<bool> AppPref::setCategoryNameFontSize(double value)
{
    return put(PrefKeyId::categoryFontSize, value);
}
std::optional<QString> AppPref::getItemCardColor()
{
    return textOpt(PrefKeyId::itemCardColor);
}
QCoro::Task<bool> AppPref::setItemCardColor(const QString &value)
{
    return put(PrefKeyId::itemCardColor, value);
}
bool AppPref::getIsVerticalOrderDetails()
{
    return boolOr(PrefKeyId::isVerticalOrderDetails, false);
}
QCoro::Task<bool> AppPref::setIsVerticalOrderDetails(bool value)
{
    return put(PrefKeyId::isVerticalOrderDetails, value);
}
bool AppPref::getIsAllItemsCategory()
{
    return boolOr(PrefKeyId::isAllItemsCategory, false);
}
QCoro::Task<bool> AppPref::setIsAllItemsCategory(bool value)
{
    return put(PrefKeyId::isAllItemsCategory, value);
}
bool AppPref::getIsItemDefaultImage()
{
    return boolOr(PrefKeyId::isItemDefaultImage, true);
}
QCoro::Task<bool> AppPref::setIsItemDefaultImage(bool value)
{
    return put(PrefKeyId::isItemDefaultImage, value);
}
bool AppPref::getIsFixedItemCard()
{
    return boolOr(PrefKeyId::isFixedItemCard, false);
}
QCoro::Task<bool> AppPref::setIsFixedItemCard(bool value)
{
    return put(PrefKeyId::isFixedItemCard, value);
}
bool AppPref::getIsItemPrice()
{
    return boolOr(PrefKeyId::isItemPrice, true);
}
QCoro::Task<bool> AppPref::setIsItemPrice(bool value)
{
    return put(PrefKeyId::isItemPrice, value);
}
QString AppPref::getIsItemImage()
{
    return textOr(PrefKeyId::itemImage, QStringLiteral("true"));
}
QCoro::Task<bool> AppPref::setISItemImage(const QString &value)
{
    return put(PrefKeyId::itemImage, value);
}
std::optional<QString> AppPref::getLanRole()
{
    return textOpt(PrefKeyId::lanRole);
}
QCoro::Task<bool> AppPref::setLanRole(const QString &value)
{
    return put(PrefKeyId::lanRole, value);
}
QString AppPref::getMainDeviceIp()
{
    return textOr(PrefKeyId::lanMainDeviceIp, QString());
}
QCoro::Task<bool> AppPref::setMainDeviceIp(const QString &value)
{
    return put(PrefKeyId::lanMainDeviceIp, value);
}
QString AppPref::getAdvertisedIp()
{
    return textOr(PrefKeyId::lanAdvertisedIp, QString());
}
QCoro::Task<bool> AppPref::setAdvertisedIp(const QString &value)
{
    return put(PrefKeyId::lanAdvertisedIp, value);
}
QString AppPref::getDeviceId()
{
    return textOr(PrefKeyId::deviceId, QString());
}
QCoro::Task<bool> AppPref::setDeviceId(const QString &value)
{
    return put(PrefKeyId::deviceId, value);
}
QString AppPref::getDeviceSmallId()
{
    return textOr(PrefKeyId::deviceSmallId, QString());
}
QCoro::Task<bool> AppPref::setDeviceSmallId(const QString &value)
{
    return put(PrefKeyId::deviceSmallId, value);
}
QString AppPref::getDeviceFlag()
{
    return textOr(PrefKeyId::deviceFlag, QString());
}
QCoro::Task<bool> AppPref::setDeviceFlag(const QString &value)
{
    return put(PrefKeyId::deviceFlag, value);
}
QString AppPref::getConnectDisplayMode()
{
    return textOr(PrefKeyId::connectDisplayMode, QStringLiteral("physical"));
}
QCoro::Task<bool> AppPref::setConnectDisplayMode(const QString &value)
{
    return put(PrefKeyId::connectDisplayMode, value);
}
std::optional<QString> AppPref::getWindowsVersion()
{
    return textOpt(PrefKeyId::windowsVersion);
}
QCoro::Task<bool> AppPref::setStoreVersion(const QString &value)
{
    return put(PrefKeyId::storeVersion, value);
}
std::optional<QString> AppPref::getSoftwareUpdate()
{
    return textOpt(PrefKeyId::softwareUpdate);
}
bool AppPref::getIsWindowsUpdateDialog()
{
    return boolOr(PrefKeyId::isWindowsUpdateDialog, false);
}
