/*
 * Fetches a shop's menus and details from the back end and keeps the menus in the local cache and
 * the details in the preferences. A menu download asks the server first and stores what it brings;
 * when a step fails, the cached menu of the same name stands in, and without one the failure goes
 * to the caller. The details run in sequence: the shop's fields, the logo, then the decimal point
 * and the round-off rule together. The helpers check the replies and report bad ones as
 * OperationFailure.
 */
#include "ordering_module/menu/repository/menu_repository.h"

#include "core/utils/json_utils.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "core/utils/timezone_helper.h"
#include "local_database_source/models/menu/menu_store.h"
#include "ordering_module/menu/data_source/menu_local_data_source.h"
#include "shared/country/country_code_helper.h"
#include "shared/operation/run_operation.h"

#include <QDebug>
#include <QRegularExpression>

#include <optional>
#include <vector>

namespace menu {

namespace {

using json = nlohmann::ordered_json;
using Write = QCoro::Task<bool>;

// Read from the preferences at each use, so requests and cache keys follow the shop stored at that
// moment. Without a stored shop the text is empty and the request is still sent.
QString shopIdText()
{
    return AppPref::getShopId().value_or(QString());
}

// The name of the shop parameter is passed in because the endpoints spell it differently, such as
// "shop_id" and "ShopId".
ApiRequest shopGet(ApiEndpoint endpoint, const QString &path, const QString &shopIdName, SuccessRule rule)
{
    ApiRequest request = ApiRequest::get(endpoint, path);
    request.query.addQueryItem(shopIdName, shopIdText());
    request.successRule = rule;
    return request;
}

void logLine(const QString &line)
{
    qWarning().noquote() << line;
}

QString failureText(const std::exception &e)
{
    // An OperationFailure carries its message as a QString, which is taken as it is; other
    // exceptions offer just the bytes of what().
    if (const auto *failure = dynamic_cast<const OperationFailure *>(&e))
        return failure->message();
    return QString::fromLocal8Bit(e.what());
}

// A field that must be text; only its name goes into the error, never its value.
QString requiredText(const json &details, const char *field)
{
    const json &value = textform::at(details, field);
    if (!value.is_string())
        throw OperationFailure(
            QStringLiteral("the shop detail \"%1\" is missing or not text").arg(QString::fromLatin1(field)));
    return jsonutil::toQString(value.get<std::string>());
}

// Starts the preference writes in the order of the reply's fields. A bad
// field throws; the writes started before it are left in `started`.
void startShopDetailWrites(const json &details, std::vector<Write> &started)
{
    using TextSetter = Write (*)(const QString &);
    struct TextField {
        const char *field;
        TextSetter setter;
        bool strict;   // must be text; otherwise taken in its text form
    };
    // Rows are handled from top to bottom, and a strict field that is not text ends the run. If
    // "tax_no" came as a number, the nine writes above it would have been started and nothing
    // after it. "shop_country" is listed twice because it feeds two preferences.
    static const TextField textFields[] = {
        {"ShopName", &AppPref::setShopName, true},
        {"currency_symbol", &AppPref::setShopCurrency, true},
        {"websitename", &AppPref::setShopWebsite, true},
        {"ShopAddress", &AppPref::setShopAddress, true},
        {"ShopLogo", &AppPref::setRestaurantLogo, true},
        {"shop_country", &AppPref::setShopCountry, true},
        {"shop_state", &AppPref::setShopState, true},
        {"ShopOwenerEmail", &AppPref::setShopEmail, true},
        {"MobileNo", &AppPref::setShopPhoneNo, true},
        {"tax_no", &AppPref::setShopTaxNumber, true},
        {"shop_country", &AppPref::setCountryName, true},
        {"tax_label", &AppPref::setTaxLableName, true},
        {"item_code_type", &AppPref::setShortCodeSearchType, false},
        // The gateway credentials go to protected storage and are never logged.
        {"PKKey", &AppPref::setPesapalConsumerKey, false},
        {"SKKey", &AppPref::setPesapalConsumerSecret, false},
        {"ShopSubDomain", &AppPref::setShopSubDomain, true},
    };
    for (const TextField &entry : textFields) {
        const QString value = entry.strict ? requiredText(details, entry.field) : textform::text(details, entry.field);
        // Calling the setter starts the write. The task is kept so that writeShopDetails() can
        // wait for it.
        started.push_back(entry.setter(value));
    }
    // The stored country code is read while the argument is built, before the new write starts, so
    // the fallback sees the earlier value.
    started.push_back(AppPref::setShopCountryCode(
        MenuRepository::shopCountryIso(textform::at(details, "country_code"), AppPref::getShopCountryCode())));
    started.push_back(AppPref::setShopTimezoneOffsetMinutes(
        TimezoneHelper::windowsToOffsetMinutes(textform::text(details, "shop_timezone"))));
    // Both flags are compared in text form. Here any text but "1" counts as not completed, and
    // below any text but "0" counts as a real shop.
    started.push_back(AppPref::setQuestionCompleted(textform::text(details, "is_onboarding_question_completed")
                                                    == QLatin1String("1")));
    started.push_back(AppPref::setIsDummyData(textform::text(details, "is_real_or_dummy") == QLatin1String("0")));
}

// The "data" of a reply as the object it carries, directly or as JSON text.
// No value for an absent or empty reply.
std::optional<json> detailsOf(const json &body)
{
    const json &data = textform::at(body, "data");
    // An absent or empty reply is not an error: the caller logs it and leaves the preferences
    // alone. The text "null" does not count as empty; it is decoded and then fails the object
    // check below.
    if (data.is_null() || (data.is_string() && data.get_ref<const std::string &>().empty()))
        return std::nullopt;
    json decoded = data;
    if (data.is_string()) {
        decoded = jsonutil::parseOrDiscarded(data.get_ref<const std::string &>());
        if (decoded.is_discarded())
            throw OperationFailure(QStringLiteral("the shop details are not JSON"));
    }
    if (!decoded.is_object())
        throw OperationFailure(QStringLiteral("the shop details are not a JSON object"));
    return decoded;
}

// Reads the first entry of the list, so [{"decimal_point": 2}] gives 2. The value has to be a JSON
// integer: the text "2" and the number 2.0 are both refused.
int decimalPointOf(const json &body)
{
    const json &data = textform::at(body, "data");
    if (!data.is_array() || data.empty())
        throw OperationFailure(QStringLiteral("no decimal point in the reply"));
    const json &value = textform::at(data.front(), "decimal_point");
    if (!value.is_number_integer())
        throw OperationFailure(QStringLiteral("decimal_point is not an integer"));
    return value.get<int>();
}

json roundOffListOf(const json &body)
{
    const json &data = textform::at(body, "data");
    json decoded = data;
    if (data.is_string()) {
        decoded = jsonutil::parseOrDiscarded(data.get_ref<const std::string &>());
        if (decoded.is_discarded())
            throw OperationFailure(QStringLiteral("the round-off rule is not JSON"));
    }
    // This check lets the caller use front() as an object without testing again. Unlike in
    // detailsOf(), an empty reply is a failure here.
    if (!decoded.is_array() || decoded.empty() || !decoded.front().is_object())
        throw OperationFailure(QStringLiteral("the round-off rule is not a list of one object"));
    return decoded;
}

qint64 roundOffTypeOf(const json &rule)
{
    bool ok = false;
    // Spaces around the number are accepted, so " 2 " gives 2, while "1.5" or an empty text fails.
    const qint64 type = textform::text(rule, "value").trimmed().toLongLong(&ok);
    if (!ok)
        throw OperationFailure(QStringLiteral("the round-off value is not an integer"));
    return type;
}

// The first sign found in the name decides, so "Round -/+" gives "-". A name without a sign gives
// "+".
QString roundOffModeOf(const json &rule)
{
    const QString name = textform::text(rule, "name");
    for (const QChar c : name) {
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QChar(0x00B1))
            return QString(c);
    }
    return QStringLiteral("+");
}

constexpr std::chrono::seconds kMenuTimeout{30};
constexpr std::chrono::seconds kDemoMenuTimeout{15};

// A failure's text for the log and the toasts; a server status becomes
// "HTTP Error <status>".
[[noreturn]] void throwMenuFailure(const ApiError &error)
{
    // A server error is reduced to its status. Other kinds are wrapped with the whole ApiError, so
    // their details stay with the failure.
    if (error.kind == ApiErrorKind::ServerError)
        throw OperationFailure(QStringLiteral("HTTP Error %1").arg(error.status));
    throw OperationFailure(error);
}

// The returned reference can point into the body held by the result, so the caller has to keep
// that result alive while using it.
const json &replyData(const ApiResult &result)
{
    if (!result.ok())
        throwMenuFailure(result.error());
    return textform::at(result.value().body, "data");
}

// An additional-menu entry is for the counter when it has an id and a name
// and its "for_pos" is the number 1.
bool isCounterMenuEntry(const json &entry)
{
    const json &forPos = textform::at(entry, "for_pos");
    return !textform::text(entry, "id").isEmpty() && !textform::text(entry, "menu_name").isEmpty() && forPos.is_number()
           && forPos.get<double>() == 1;
}

}   // namespace

// The data source may be null. Stored menus then read as none, the cache calls return a default
// status, and downloads are returned without being stored.
MenuRepository::MenuRepository(ApiClient &client, MenuLocalDataSource *local) : m_client(client), m_local(local) {}

// Turns a calling code into a country code. The number 91 becomes "+91" and is looked up; when the
// lookup finds nothing, the previous value is kept if it is two letters, and otherwise the answer
// is "IN".
QString MenuRepository::shopCountryIso(const json &countryCode, const std::optional<QString> &previous)
{
    QString dial = textform::textOr(countryCode);
    if (!dial.contains(QLatin1Char('+')))
        dial.prepend(QLatin1Char('+'));
    // Spaces are removed before the lookup, so "+ 9 1" is looked up as "+91".
    dial.remove(QRegularExpression(QStringLiteral("\\s")));
    if (std::optional<QString> iso = CountryCodeHelper::getIsoFromDialCode(dial))
        return *iso;
    // A calling code stored by an earlier version ("91") is not kept.
    static const QRegularExpression isoCode(QStringLiteral("^[A-Za-z]{2}$"));
    const QString kept = previous.value_or(QString()).trimmed();
    return isoCode.match(kept).hasMatch() ? kept : QStringLiteral("IN");
}

// Decodes data that may arrive as JSON text and leaves values that are not text as they are.
// Broken text gives null and not an exception, so callers have to check the type of what they get;
// the log line leaves the text itself out.
json MenuRepository::safeJsonDecode(const json &value)
{
    if (!value.is_string())
        return value;
    const std::string &text = value.get_ref<const std::string &>();
    if (text.empty())
        return value;
    json decoded = jsonutil::parseOrDiscarded(text);
    if (decoded.is_discarded()) {
        logLine(QStringLiteral("_safeJsonDecode failed: the text is not JSON"));
        return json();
    }
    return decoded;
}

// Storing and reading both build the key here. A key made in another way would not find the menu,
// nor keep the menus of two shops apart.
QString MenuRepository::_buildMenuKey(const QString &menuName) const
{
    return menuBoxKey(menuName, shopIdText());
}

std::optional<MenuModel> MenuRepository::getStoredMenuByName(const QString &name) const
{
    return m_local ? m_local->getMenu(_buildMenuKey(name)) : std::nullopt;
}

QList<MenuModel> MenuRepository::getAllStoredMenus() const
{
    return m_local ? m_local->getAllMenus() : QList<MenuModel>();
}

localdb::Status MenuRepository::clearMenu()
{
    return m_local ? m_local->clearMenu() : localdb::Status();
}

localdb::Status MenuRepository::replaceStoredMenus(const QList<MenuModel> &menus)
{
    return m_local ? m_local->replaceMenus(menus, shopIdText()) : localdb::Status();
}

// Returns the main menu with a mark telling whether it came from the cache. Every failure in the
// first block, from the request to the storing, leads to the cache lookup after it.
QCoro::Task<MenuFetch> MenuRepository::getRestaurantMenu()
{
    const QString mainName = QString::fromLatin1(kMainMenuName);
    // Holds the download's failure beyond its handler, so that the same exception, with its type,
    // can be rethrown once the cache has been tried.
    std::exception_ptr failure;
    try {
        ApiRequest request =
            shopGet(ApiEndpoint::Main, QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026"),
                    QStringLiteral("shop_id"), SuccessRule::AnyJson);
        request.timeout = kMenuTimeout;
        auto sending = m_client.send(std::move(request));
        const ApiResult result = co_await std::move(sending);
        const json data = safeJsonDecode(replyData(result));
        // An empty object is refused as well, so it cannot overwrite a good cached menu.
        if (!data.is_object() || data.empty())
            throw OperationFailure(QStringLiteral("No valid data in response"));
        MenuModel main = mainMenuFromReply(data);
        if (m_local) {
            // A menu that cannot be stored is treated like a failed download: the exception is
            // caught below and the cache is asked.
            if (const localdb::Status stored = m_local->insertMenu(_buildMenuKey(mainName), main); !stored)
                throw OperationFailure(stored.error());
        }
        co_return MenuFetch{std::move(main), false};
    } catch (const std::exception &e) {
        logLine(QStringLiteral("getRestaurantMenu failed: ") + failureText(e) + QStringLiteral(" — trying cache"));
        failure = std::current_exception();
    }
    std::optional<MenuModel> cached;
    try {
        cached = getStoredMenuByName(mainName);
    } catch (const std::exception &e) {
        // An unreadable cache is only logged, so the caller learns why the download failed and not
        // why the fallback did.
        logLine(QStringLiteral("getRestaurantMenu: the cache cannot be read: ") + failureText(e));
    }
    // This point is reached only through the handler above, so there is a failure to rethrow.
    if (!cached)
        std::rethrow_exception(failure);
    co_return MenuFetch{std::move(*cached), true};
}

// Fetches the list of additional menus first and then their contents side by side. The result
// follows the order of the list, whichever download ends first.
QCoro::Task<QList<MenuModel>> MenuRepository::getAdditionalMenus()
{
    std::vector<QCoro::Task<MenuModel>> started;
    std::exception_ptr failure;
    try {
        ApiRequest request = shopGet(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/GetAllShopMenuTypeWD"),
                                     QStringLiteral("ShopId"), SuccessRule::AnyJson);
        request.timeout = kMenuTimeout;
        auto sending = m_client.send(std::move(request));
        const ApiResult result = co_await std::move(sending);
        const json entries = safeJsonDecode(replyData(result));
        if (entries.is_array()) {
            for (const json &entry : entries) {
                if (isCounterMenuEntry(entry))
                    started.push_back(
                        _getAdditionalById(textform::text(entry, "id"), textform::text(entry, "menu_name")));
            }
        }
    } catch (const std::exception &e) {
        logLine(QStringLiteral("getAdditionalMenus failed: ") + failureText(e));
        throw;
    }
    // Every download runs to its end before a failure is passed on.
    QList<MenuModel> menus;
    for (QCoro::Task<MenuModel> &task : started) {
        try {
            menus.append(co_await std::move(task));
        } catch (const std::exception &e) {
            // The first failure in list order is the one passed on. Later ones have been logged by
            // _getAdditionalById(). One failure withholds the whole list, though menus that did
            // arrive are already in the cache.
            if (!failure) {
                logLine(QStringLiteral("getAdditionalMenus failed: ") + failureText(e));
                failure = std::current_exception();
            }
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return menus;
}

// The texts are taken by value because callers pass temporaries. The coroutine resumes after those
// are gone, and references to them would dangle.
QCoro::Task<MenuModel> MenuRepository::_getAdditionalById(QString menuId, QString menuName)
{
    std::exception_ptr failure;
    try {
        ApiRequest request = ApiRequest::get(
            ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/GetRestaurantMenuForShopMenuWDSoldOutFlag"));
        request.query.addQueryItem(QStringLiteral("MenuId"), menuId);
        request.successRule = SuccessRule::AnyJson;
        request.timeout = kMenuTimeout;
        auto sending = m_client.send(std::move(request));
        const ApiResult result = co_await std::move(sending);
        const json data = safeJsonDecode(replyData(result));
        // Unlike the main menu, an empty or unusable reply is not a failure here: the menu is
        // built from an empty object with its id and name.
        MenuModel menu =
            additionalMenuFromReply(menuId, menuName, data.is_object() && !data.empty() ? data : json::object());
        if (m_local) {
            if (const localdb::Status stored = m_local->insertMenu(_buildMenuKey(menuName), menu); !stored)
                throw OperationFailure(stored.error());
        }
        co_return menu;
    } catch (const std::exception &e) {
        logLine(QStringLiteral("_getAdditionalById (") + menuName + QStringLiteral(") failed: ") + failureText(e)
                + QStringLiteral(" — trying cache"));
        failure = std::current_exception();
    }
    std::optional<MenuModel> cached;
    try {
        cached = getStoredMenuByName(menuName);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("_getAdditionalById: the cache cannot be read: ") + failureText(e));
    }
    if (!cached)
        std::rethrow_exception(failure);
    co_return std::move(*cached);
}

// True only for a reply with status 200.
QCoro::Task<bool> MenuRepository::toggleShopRealOrDummy(QString shopId)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/ToggleShopRealOrDummy"));
    request.query.addQueryItem(QStringLiteral("shopId"), shopId);
    request.timeout = kDemoMenuTimeout;
    request.successRule = SuccessRule::AnyBody;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // A server error goes on to the log line below, since it has a reply to show. Other kinds have
    // their message logged instead.
    if (!result.ok() && result.error().kind != ApiErrorKind::ServerError) {
        logLine(QStringLiteral("toggleShopRealOrDummy failed: ") + result.error().message);
        co_return false;
    }
    // The cut at 500 characters keeps a long reply from filling the log.
    logLine(QStringLiteral("toggleShopRealOrDummy response: ")
            + QString::fromUtf8(result.ok() ? result.value().raw : result.error().raw).left(500)
            + QStringLiteral(" ::: ") + shopId);
    co_return result.ok() && result.value().status == 200;
}

QCoro::Task<bool> MenuRepository::deleteDemoMenuData(QString shopId)
{
    ApiRequest request;
    request.method = "POST";
    request.endpoint = ApiEndpoint::Main;
    request.path = QStringLiteral("/api/Onboarding/DeleteDemoMenuData");
    request.query.addQueryItem(QStringLiteral("shop_id"), shopId);
    request.timeout = kDemoMenuTimeout;
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok()) {
        logLine(QStringLiteral("deleteDemoMenuData failed: ") + result.error().message);
        co_return false;
    }
    const json &body = result.value().body;
    logLine(QStringLiteral("deleteDemoMenuData response: ") + QString::fromUtf8(result.value().raw).left(500)
            + QStringLiteral(" ::: ") + shopId);
    // Both conditions are needed, and "success" must be the JSON value true; the number 1 or the
    // text "true" does not count as removed.
    co_return result.value().status == 200 && textform::at(body, "success") == json(true);
}

// Updates the shop's preferences from several requests. A failure in the first request or in the
// fields ends the run before the logo and the number settings are fetched, while failed requests
// for those later parts are logged and do not stop the others.
QCoro::Task<> MenuRepository::fetchRestaurantDetails()
{
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Admin, QString::fromLatin1("/api/TablorixWD/GetShopDetailsWDRMS"));
    request.query.addQueryItem(QString::fromLatin1("shopId"), shopIdText());
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok()) {
        // A server error ends the call quietly with a log line and no preference changed. Other
        // kinds are thrown for the caller's operation to handle.
        if (result.error().kind != ApiErrorKind::ServerError)
            throw OperationFailure(result.error());
        logLine(QString::fromLatin1("fetchRestaurantDetails failed: status ") + QString::number(result.error().status));
        co_return;
    }
    std::optional<json> details = detailsOf(result.value().body);
    if (!details) {
        logLine(QString::fromLatin1("fetchRestaurantDetails: empty data"));
        co_return;
    }
    auto writing = writeShopDetails(*details);
    co_await std::move(writing);

    const QString logo = textform::text(*details, "ShopLogo");
    if (!logo.isEmpty()) {
        // The reply holds just the file name: "a.png" is fetched from "/LogoImages/a.png".
        const QString path = QString::fromLatin1("/LogoImages/") + logo;
        auto caching = _cacheShopLogo(path);
        co_await std::move(caching);
    }
    // Both requests are started before either is awaited, so they run side by side. They write
    // different preferences.
    auto decimals = _fetchDecimalPoint();
    auto roundOff = _fetchRoundOffType();
    co_await std::move(decimals);
    co_await std::move(roundOff);
}

QCoro::Task<> MenuRepository::writeShopDetails(json details)
{
    std::vector<Write> started;
    // Keeps the failure until the started writes are done. They cannot be awaited inside the
    // handler, since C++ forbids co_await there.
    std::optional<OperationFailure> failure;
    try {
        startShopDetailWrites(details, started);
    } catch (const OperationFailure &e) {
        failure = e;
    }
    // Waits also for the writes started before a bad field, so those values are stored even though
    // the call then fails.
    for (Write &write : started)
        co_await std::move(write);
    if (failure)
        throw *failure;
}

// Keeps the logo in the preferences as Base64 text of the raw bytes. When the request fails, the
// logo stored earlier stays.
QCoro::Task<> MenuRepository::_cacheShopLogo(QString path)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, path);
    request.successRule = SuccessRule::AnyBody;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok()) {
        if (result.error().kind != ApiErrorKind::ServerError)
            logLine(QString::fromLatin1("_cacheShopLogo failed: ") + result.error().message);
        co_return;
    }
    const QString encoded = QString::fromLatin1(result.value().raw.toBase64());
    auto storing = AppPref::setShopLogoBase64(encoded);
    co_await std::move(storing);
}

// Stores the number of decimal places as text, so 2 becomes "2". A failed request or an unusable
// reply leaves the earlier setting in place.
QCoro::Task<> MenuRepository::_fetchDecimalPoint()
{
    ApiRequest request = shopGet(ApiEndpoint::Main, QString::fromLatin1("/api/DashboardMaster/GetDecimalPoint"),
                                 QString::fromLatin1("shop_id"), SuccessRule::AnyJson);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok()) {
        if (result.error().kind != ApiErrorKind::ServerError)
            logLine(QString::fromLatin1("_fetchDecimalPoint failed: ") + result.error().message);
        co_return;
    }
    std::optional<int> places;
    try {
        places = decimalPointOf(result.value().body);
    } catch (const std::exception &e) {
        logLine(QString::fromLatin1("_fetchDecimalPoint failed: ") + failureText(e));
        co_return;
    }
    const QString text = QString::number(*places);
    auto storing = AppPref::setDecimalType(text);
    co_await std::move(storing);
}

// Handles two forms of reply. [{"flag": 0}] switches rounding off, while [{"name": "Round +",
// "value": "2"}] switches it on with type 2 and mode "+". A reply holding neither word changes
// nothing.
QCoro::Task<> MenuRepository::_fetchRoundOffType()
{
    ApiRequest request = shopGet(ApiEndpoint::Admin, QString::fromLatin1("/api/tablorixwd/getRoundoffType"),
                                 QString::fromLatin1("shop_id"), SuccessRule::AnyJson);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok()) {
        if (result.error().kind != ApiErrorKind::ServerError)
            logLine(QString::fromLatin1("_fetchRoundOffType failed: ") + result.error().message);
        co_return;
    }
    try {
        const json rules = roundOffListOf(result.value().body);
        const json &rule = rules.front();
        // The words are searched for in the text of the whole list, and "flag" is tried first, so
        // a reply holding both is handled by its flag. The values themselves are read from the
        // first entry.
        const std::string form = rules.dump();
        if (form.find("flag") != std::string::npos) {
            const json &flag = textform::at(rule, "flag");
            // Only the number 0 switches rounding off; any other value counts as on.
            const bool on = !(flag.is_number() && flag.get<double>() == 0);
            auto storing = AppPref::setIsRoundOff(on);
            co_await std::move(storing);
        } else if (form.find("name") != std::string::npos) {
            auto switching = AppPref::setIsRoundOff(true);
            co_await std::move(switching);
            // Runs after rounding was switched on, so a value that is not an integer ends here
            // with the type and mode still as they were.
            const qint64 type = roundOffTypeOf(rule);
            auto typing = AppPref::setRoundOffType(type);
            co_await std::move(typing);
            const QString mode = roundOffModeOf(rule);
            auto moding = AppPref::setRoundOffMode(mode);
            co_await std::move(moding);
        }
    } catch (const std::exception &e) {
        logLine(QString::fromLatin1("_fetchRoundOffType failed: ") + failureText(e));
    }
}

}   // namespace menu
