/*
 * Signs the terminal in at two levels, first the restaurant and then an administrator or staff
 * member, and adds a demo login and two logins that chain both levels. The network flows describe
 * their failure handling in an Operation and pass their work to runOperation. On success a login
 * writes its identity to AppPref and runs the download steps registered for its phase. The user
 * level sends the shop id that the restaurant level stored, so the restaurant login has to come
 * first. PIN entry, the staff list and the device login status are kept here too.
 */
#include "authentication/provider/login_provider.h"
#include "core/utils/app_clock.h"

#include "authentication/data/login_repository.h"
#include "core/device/device_info_helper.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "core/prefs/data_protector.h"
#include "core/utils/await_all.h"
#include "core/utils/json_utils.h"
#include "localization/app_localizations.h"
#include "local_database_source/models/shop/table_models.h"
#include "local_database_source/models/shop/user_models.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/phase_steps.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDate>
#include <QDebug>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QVariant>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

using json = nlohmann::ordered_json;

// The texts are looked up on each call instead of being kept in a constant, so they follow the
// translation in force when an operation is set up.
QString connectionText()
{
    return l10n::tr("please_check_your_internet_connection");
}

QString failedText()
{
    return l10n::tr("something_went_wrong_please_try_again");
}

QString somethingWentWrongText()
{
    return l10n::tr("login_something_went_wrong");
}

// What a failure may say in a log line or report: its kind and cause, never
// the request's address or query (which can hold a password).
QString loginFailureText(const std::exception_ptr &failure)
{
    // An exception_ptr cannot be inspected directly, so it is rethrown and the handlers sort it by
    // type.
    try {
        std::rethrow_exception(failure);
    } catch (const OperationFailure &e) {
        if (!e.apiError())
            return e.message();
        const QString &message = e.apiError()->message;
        // Cuts after the first closing bracket that is followed by a colon and a space, and keeps
        // the bracket: in "Failed (404): more" the match is at index 11, so left(12) gives "Failed
        // (404)".
        const qsizetype end = message.indexOf(QLatin1String("): "));
        return end < 0 ? message : message.left(end + 1);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

using asyncutil::awaitAll;

// Turns a preference write into a plain task, so that it can stand in one vector with the download
// steps for awaitAll. The bool is dropped: a write that gives false does not stop the login.
QCoro::Task<> awaitWrite(QCoro::Task<bool> write)
{
    co_await std::move(write);
}

// One step of a login's phase. A quiet step's failure is logged and does
// not fail the login; a required step's first failure is kept, with its own
// type, for the login to throw once all steps have ended.
QCoro::Task<nav::StepResult> loginStep(nav::Step step, nav::StepInput input, std::shared_ptr<std::exception_ptr> failed)
{
    // Both the call of run and the wait for its task stand inside the try, so a step that throws
    // before it hands over a task is treated like one that fails later.
    try {
        auto running = step.run(std::move(input));
        nav::StepResult result = co_await std::move(running);
        if (!result.succeeded) {
            // A step that gives no reason is named instead: a step called "menus" yields "menus
            // failed".
            const QString reason = result.passedOnFailure.value_or(step.name + QStringLiteral(" failed"));
            // The first required failure wins. Later required ones still end as failed results,
            // but they do not replace it.
            if (step.required && !*failed)
                *failed = std::make_exception_ptr(OperationFailure(reason));
            else if (!step.required)
                qWarning().noquote() << "login download" << step.name << "failed:" << reason;
        }
        co_return result;
    } catch (...) {
        if (step.required) {
            if (!*failed)
                *failed = std::current_exception();
        } else {
            qWarning().noquote() << "login download" << step.name
                                 << "failed:" << loginFailureText(std::current_exception());
        }
        // No step failure leaves this coroutine as an exception. The step runner sees a failed
        // result, while the original exception travels to runLoginSteps through the shared
        // pointer.
        co_return nav::StepResult::failure();
    }
}

// Runs the steps as the phase orders them; throws the first failure of a
// required step once every step has ended.
QCoro::Task<> runLoginSteps(QList<nav::Step> steps, nav::StepInput input)
{
    // Shared ownership keeps the slot alive for as long as a wrapped step holds a copy, and all
    // wrappers of one run write to the same slot.
    auto failed = std::make_shared<std::exception_ptr>();
    for (nav::Step &step : steps) {
        // The capture copies the step before its run is replaced, so the wrapper calls the
        // original run. Capturing the step by reference would make the wrapper call itself without
        // end.
        step.run = [step, failed](nav::StepInput in) { return loginStep(step, std::move(in), failed); };
    }
    auto running = nav::runSteps(std::move(steps), std::move(input));
    co_await std::move(running);
    if (*failed)
        std::rethrow_exception(*failed);
}

// Gives copies of the phase's registered steps in registry order; without a filter all of them are
// taken. Because they are copies, runLoginSteps can replace their run without changing the
// registry.
QList<nav::Step> phaseSteps(nav::Phase phase, std::function<bool(const nav::Step &)> keep = {})
{
    QList<nav::Step> kept;
    for (const nav::Step &step : nav::registry().steps(phase)) {
        if (!keep || keep(step))
            kept.append(step);
    }
    return kept;
}

// The word "null" in any case counts as no name, just as blank text does. So " desk" gives "D",
// while "NULL" and "  " give an empty string.
QString initialOf(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.toLower() == QLatin1String("null"))
        return {};
    return trimmed.left(1).toUpper();
}

// The comparison is exact: "admin" becomes "Admin", but "ADMIN" or "admin2" stays as it is.
QString displayedUserName(const QString &userName)
{
    return userName == QLatin1String("admin") ? QStringLiteral("Admin") : userName;
}

// Throws for empty text, for "12a" and for a number beyond 64 bits; " 42 " passes because the text
// is trimmed first. The logins call it only as a check and go on using the text form of the id.
qint64 numericId(const QString &text, const char *what)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw OperationFailure(QStringLiteral("the %1 is not a number").arg(QLatin1String(what)));
    return value;
}

// The roles a login reply may name ("1" cashier, "2" waiter, "3" administrator,
// "4" driver); another value, markup included, is a bad reply and is never stored.
void checkUserType(const QString &type)
{
    static const QStringList known{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    if (!known.contains(type))
        throw OperationFailure(QStringLiteral("the user type is not a known one"));
}

// Without a stored shop this gives the word "null", which then goes into request bodies, step
// inputs and report names as ordinary text.
QString storedShopIdText()
{
    return AppPref::getShopId().value_or(QStringLiteral("null"));
}

// The remembered restaurant logins; throws when their box cannot be opened
// or no protector seals their passwords (`noProtector` says so).
shop::RememberedLogins rememberedLogins(localdb::LocalStore &store, DataProtector *protector, const char *noProtector)
{
    const QString name = QString::fromLatin1(shop::kSavedLoginBox);
    // The box has to be open before the typed view of it is taken in the return below. When both
    // the box and the protector are missing, the box's error is the one thrown.
    const localdb::Result<localdb::Box *> opened = store.openBox(name);
    if (!opened)
        throw OperationFailure(opened.error());
    if (!protector)
        throw OperationFailure(QString::fromLatin1(noProtector));
    return shop::RememberedLogins(store.box<shop::SaveAdminLoginData>(name), *protector);
}

// A login operation whose other failures are reported as "<reportPrefix>
// <cause> StackTrace: " under "<name>-<shop id>", the shop signed in at the
// moment of failure; its log lines and reports leave out the request's address.
Operation reportedLoginOperation(QObject *owner, const QString &name, const QString &reportPrefix)
{
    Operation operation;
    operation.name = name;
    operation.owner = owner;
    operation.describe = loginFailureText;
    operation.reportAs =
        stackTraceReport(reportPrefix, [name] { return name + QString::fromLatin1("-") + storedShopIdText(); });
    return operation;
}

// A login operation whose failures reach the debug log only (see
// loggedOperation); its lines leave out the request's address.
Operation loggedLoginOperation(QObject *owner, const char *logPrefix, std::optional<QString> failedText)
{
    Operation operation = loggedOperation(owner, QString::fromLatin1(logPrefix), std::move(failedText));
    operation.describe = loginFailureText;
    return operation;
}

// The larger of the stored invoice counter and the back end's, as a text;
// one that is no number counts as none.
QString higherInvoiceCount(const std::optional<QString> &stored, const QString &backEnd)
{
    // Zero and negative numbers count as none, like text that does not parse. With "120" stored
    // and "95" from the back end the result is "120"; with nothing stored and "abc" received it is
    // "0".
    const auto numberOf = [](const QString &text) {
        bool ok = false;
        const qint64 number = text.trimmed().toLongLong(&ok);
        return ok && number > 0 ? number : 0;
    };
    return QString::number(std::max(numberOf(stored.value_or(QString())), numberOf(backEnd)));
}

}   // namespace

LoginProvider::LoginProvider(LoginRepository &repository, localdb::LocalStore &store,
                             std::shared_ptr<DataProtector> protector, QObject *parent)
    : QObject(parent), m_repository(repository), m_store(store), m_protector(std::move(protector))
{
}

// Takes the store from the service registry, so it must be registered before this constructor
// runs. A null protector does not matter until remembered logins are read or written, where
// rememberedLogins() refuses it with an exception.
LoginProvider::LoginProvider(LoginRepository &repository, QObject *parent)
    : LoginProvider(repository, getIt().get<localdb::LocalStore>(),
                    std::shared_ptr<DataProtector>(DataProtector::createPlatformProtector()), parent)
{
}

LoginProvider::~LoginProvider() = default;

// Used by adminStaffLogin() when it sends its request; the restaurant and demo logins do not pass
// it on.
void LoginProvider::setUserLoginTimeout(std::chrono::milliseconds timeout)
{
    m_userLoginTimeout = timeout;
}

QString LoginProvider::defaultAdminPassword() const
{
    return m_repository.settings().defaultAdminPassword;
}

// The flag is read only after the reply was accepted and the downloads have ended, so a change
// made while a restaurant login is running still counts for that login.
void LoginProvider::setIsRememberMe(bool value)
{
    m_isRememberMe = value;
    notify();
}

void LoginProvider::setIsPasswordVisible(bool value)
{
    m_isPasswordVisible = value;
    notify();
}

// Setting the current mode again emits nothing, unlike the two setters above, which notify on each
// call.
void LoginProvider::setLoginMode(LoginMode mode)
{
    if (m_loginMode == mode)
        return;
    m_loginMode = mode;
    notify();
}

// The dialog belongs to whoever offers this action in the navigation registry. A flow that calls
// this has to reach closeLoading() on each way out: success, rejected reply and failure.
void LoginProvider::showLoading()
{
    nav::registry().callIfOffered<nav::Id::ShowLoginLoading>();
}

void LoginProvider::closeLoading()
{
    nav::registry().callIfOffered<nav::Id::CloseLoginLoading>();
}

// A QPointer turns null when its object is destroyed, so a null pointer alone cannot tell "no
// caller was given" from "the caller is gone". hadCaller, taken before the first wait, separates
// the two: no caller counts as shown, a destroyed one does not.
bool LoginProvider::callerShown(const QPointer<QObject> &caller, bool hadCaller)
{
    if (!hadCaller)
        return true;
    if (!caller)
        return false;
    // QObject::property() gives an invalid value when there is no such property, so a caller
    // without "visible" counts as shown.
    const QVariant visible = caller->property("visible");
    return !visible.isValid() || visible.toBool();
}

// ---- restaurant login ----

QCoro::Task<bool> LoginProvider::restaurantLogin(QString email, QString password, bool navigateOnSuccess,
                                                 bool showLoadingDialog)
{
    // The last argument switches rethrowing off, so callers of this public form learn of a failure
    // only through the false result.
    auto login = signInRestaurant(std::move(email), std::move(password), navigateOnSuccess, showLoadingDialog, false);
    const bool ok = co_await std::move(login);
    co_return ok;
}

// Shared core of restaurantLogin() and the onboarding login. The result becomes true in the last
// statement of the work, so a rejected reply leaves it false. With rethrow set, a failure is meant
// to reach the caller as an exception instead.
QCoro::Task<bool> LoginProvider::signInRestaurant(QString email, QString password, bool navigateOnSuccess,
                                                  bool showLoadingDialog, bool rethrow)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // The guard lives in the coroutine's frame, so it logs on each way out and the time includes
    // all waits, not just the first stretch up to a suspension.
    const auto timing =
        qScopeGuard([&elapsed] { qDebug().noquote() << QStringLiteral("Login time: %1ms").arg(elapsed.elapsed()); });
    if (showLoadingDialog)
        showLoading();
    // Captures by value, because a copy of it is also stored in the operation's failure handler.
    const auto closeIfShown = [this, showLoadingDialog] {
        if (showLoadingDialog)
            closeLoading();
    };

    Operation operation = reportedLoginOperation(this, QString::fromLatin1("restaurantLogin"),
                                                 QString::fromLatin1("Error logging in restaurant: "));
    operation.busy = &m_isLoading;
    operation.notify = [this] { notify(); };
    operation.onFailure = [closeIfShown](const std::exception_ptr &) { closeIfShown(); };
    operation.texts = OperationTexts::failingWith(failedText());
    operation.rethrow = rethrow;
    bool signedIn = false;
    // The work uses this coroutine's parameters and locals by reference. That holds because the
    // coroutine awaits the operation before it returns; running the work detached would leave the
    // references dangling.
    auto work = [&]() -> QCoro::Task<> {
        auto sending = m_repository.restaurantLogin(email, password);
        const RestaurantLoginResult reply = co_await std::move(sending);
        // A refused login is an ordinary reply, not an exception, so the failure handler does not
        // run and the dialog must be closed by hand. For the same reason it gives false even when
        // rethrow is set. The text shown is the back end's own.
        if (reply.message != QLatin1String("Success")) {
            closeIfShown();
            CustomToast::showFailedCustomToast(reply.message);
            co_return;
        }
        if (!reply.shopId)
            throw OperationFailure(QString::fromLatin1("the login reply names no shop"));
        const QString shopId = *reply.shopId;
        // Must be finished before initializeAppData(), which reads the shop id back from the
        // preferences instead of taking it as an argument.
        auto saving = saveLoginPreferences(shopId, false);
        co_await std::move(saving);
        auto loading = initializeAppData();
        co_await std::move(loading);
        // Comes after the downloads, so credentials are remembered only for a login that got this
        // far. The helper rethrows its storage errors, so failing to remember the login fails the
        // whole operation.
        if (m_isRememberMe) {
            auto remembering = insertIntoOfflineLoginDatabase(email, password);
            co_await std::move(remembering);
        }
        closeIfShown();
        if (navigateOnSuccess)
            nav::registry().callIfOffered<nav::Id::OpenRestaurantLoginOptions>();
        signedIn = true;
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    co_return signedIn;
}

QCoro::Task<> LoginProvider::saveLoginPreferences(QString shopId, bool isPartner)
{
    // Puts the preferences into the state "restaurant signed in, no user yet": the user, admin and
    // demo flags go off and the outlet flag goes on. QCoro tasks start when they are created, so
    // the writes are already under way as they are pushed and awaitAll only waits for their end.
    std::vector<QCoro::Task<>> writes;
    writes.push_back(awaitWrite(AppPref::setShopId(shopId)));
    writes.push_back(awaitWrite(AppPref::setIsPartnerLogin(isPartner)));
    writes.push_back(awaitWrite(AppPref::setIsAdminLogin(false)));
    writes.push_back(awaitWrite(AppPref::setIsUserLogin(false)));
    writes.push_back(awaitWrite(AppPref::setIsDemoMode(false)));
    writes.push_back(awaitWrite(AppPref::setIsOutletLogin(true)));
    writes.push_back(awaitWrite(AppPref::setIsSignUpDone(true)));
    writes.push_back(awaitWrite(AppPref::setIsDiscountGroupMenuSync(true)));
    writes.push_back(awaitWrite(AppPref::setIsUserAlreadyLoggedIn(false)));
    writes.push_back(awaitWrite(AppPref::setLoggedInDeviceId(QString())));

    const QString box = QString::fromLatin1(shop::kServiceBox);
    // Empties the stored services, so that entries kept from an earlier sign-in do not carry over
    // to this shop. Failing to open or clear the box is only logged, and the login goes on.
    const localdb::Result<localdb::Box *> services = m_store.openBox(box);
    if (!services)
        qWarning().noquote() << "login: the services box is not available:" << services.error();
    else if (const localdb::Status cleared = m_store.box<shop::ServiceModel>(box).clear(); !cleared)
        qWarning().noquote() << "login: the services box was not cleared:" << cleared.error();

    auto all = awaitAll(std::move(writes));
    co_await std::move(all);
}

// Call it only once the shop id has been stored; before that the steps would receive the word
// "null" as their shop.
QCoro::Task<> LoginProvider::initializeAppData()
{
    nav::StepInput input;
    input.shopId = storedShopIdText();
    auto downloads = runLoginSteps(phaseSteps(nav::Phase::RestaurantLogin), std::move(input));
    co_await std::move(downloads);
}

QCoro::Task<> LoginProvider::getDeviceIdFromAPI()
{
    Operation operation = loggedLoginOperation(this, "getDeviceIdFromAPI Exception: ", somethingWentWrongText());
    auto work = [this]() -> QCoro::Task<> {
        auto asking = m_repository.getSetPosDeviceId();
        const std::optional<PosDeviceIdResult> device = co_await std::move(asking);
        // Without a device in the reply, both the short id and the invoice counter stay as they
        // were stored.
        if (device) {
            auto smallId = AppPref::setDeviceSmallId(device->smallId);
            co_await std::move(smallId);
            // The counter only moves up: the back end's is the highest number
            // this device uploaded, and sales it has not got yet may be higher.
            const QString ahead = higherInvoiceCount(AppPref::getInvoiceCount(), device->posOrderId);
            auto counter = AppPref::setInvoiceCount(ahead);
            co_await std::move(counter);
        }
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
}

QCoro::Task<> LoginProvider::insertIntoOfflineLoginDatabase(QString email, QString password)
{
    try {
        shop::RememberedLogins logins =
            rememberedLogins(m_store, m_protector.get(), "no protected storage for the password");
        // Ids are compared without regard to case, so "Shop1" matches a remembered "shop1". A
        // match ends the call with the existing entry unchanged and without reloading the list.
        const QString wanted = email.toLower();
        for (const shop::RememberedLogins::Entry &entry : logins.entries()) {
            if (entry.loginId.toLower() == wanted)
                co_return;
        }
        if (const localdb::Status stored = logins.remember(email, password); !stored)
            throw OperationFailure(stored.error());
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error inserting admin login: " + QString::fromLocal8Bit(e.what());
        throw;
    }
    // Reached only when a new entry was stored; it brings the list held in memory into line with
    // the box.
    auto reloading = loadSavedAdminLogins();
    co_await std::move(reloading);
}

QCoro::Task<> LoginProvider::loadSavedAdminLogins()
{
    // The body has no wait of its own, so the flag guards against a call made from within it, such
    // as a listener reacting to the notify() below. That nested call returns at once, and the
    // outer one finishes the list.
    if (m_isSavedLoginsLoading)
        co_return;
    m_isSavedLoginsLoading = true;
    notify();
    QList<QMap<QString, QString>> list;
    try {
        shop::RememberedLogins logins =
            rememberedLogins(m_store, m_protector.get(), "no protected storage for the passwords");
        for (const shop::RememberedLogins::Entry &entry : logins.entries()) {
            QMap<QString, QString> login;
            login.insert(QString::fromLatin1("loginId"), entry.loginId);
            // A password that cannot be unsealed becomes an empty one, so the login id still
            // appears in the list.
            login.insert(QString::fromLatin1("loginPassword"), logins.unsealPassword(entry).value_or(QString()));
            list.append(login);
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error loading admin logins: " + QString::fromLocal8Bit(e.what());
        // Drops the entries gathered before the failure. The member list is then replaced by an
        // empty one, so neither a partial nor an outdated list stays on show.
        list.clear();
    }
    m_adminDataList = list;
    m_isSavedLoginsLoading = false;
    notify();
}

// ---- admin and staff login ----

QString LoginProvider::userCodeFor(const QString &firstName, const QString &lastName, const QString &userName)
{
    // Builds the short code from the best names at hand: "front" and "desk" give "FD", "front" and
    // "null" give "F". With neither, the user name "till" gives "T", and with no usable name at
    // all the code is "U".
    QString code = initialOf(firstName) + initialOf(lastName);
    if (code.isEmpty())
        code = initialOf(userName);
    return code.isEmpty() ? QStringLiteral("U") : code;
}

// Signs one user in to the stored shop: it gathers the device data, sends the password, checks the
// reply, then writes the identity and runs the downloads together. Refusals by the back end end
// with false; loggedIn is set only after the last step.
QCoro::Task<bool> LoginProvider::adminStaffLogin(QString password, AdminStaffLoginOptions options)
{
    bool channelsDropped = false;
    // Does nothing unless this login has dropped the channels, and lowers the flag afterwards, so
    // calling it twice reconnects once. It serves both the failure handler and the inactive-user
    // exit; a successful login does not call it.
    const auto reconnect = [this, &channelsDropped] {
        if (channelsDropped)
            nav::registry().callIfOffered<nav::Id::ReconnectPushChannels>();
        channelsDropped = false;
    };

    Operation operation = reportedLoginOperation(this, QString::fromLatin1("adminStaffLogin"),
                                                 QString::fromLatin1("Error logging in admin/staff: "));
    operation.busy = &m_isStaffLoginLoading;
    operation.notify = [this] { notify(); };
    operation.onFailure = [&reconnect](const std::exception_ptr &) { reconnect(); };
    // A user login that gets no answer in time reads as a lost connection.
    operation.texts = OperationTexts{connectionText(), connectionText(), failedText()};
    bool loggedIn = false;
    auto work = [&]() -> QCoro::Task<> {
        auto gettingId = DeviceInfoHelper::getId();
        const QString deviceId = co_await std::move(gettingId);
        auto gettingToken = DeviceInfoHelper::getTokenId();
        const std::optional<QString> token = co_await std::move(gettingToken);
        auto gettingModel = DeviceInfoHelper::getModel();
        const QString model = co_await std::move(gettingModel);

        // Gaps are filled instead of left out: no selected user is sent as "Admin" and a missing
        // device token as empty text. The shop id comes from the preferences, which is why a
        // restaurant has to be signed in before.
        json body = json::object();
        body["user_name"] = jsonutil::toStd(options.selectedUser.value_or(QString::fromLatin1("Admin")));
        body["password"] = jsonutil::toStd(password);
        body["device_type"] = 0;
        body["device_id"] = jsonutil::toStd(deviceId);
        body["device_token"] = jsonutil::toStd(token.value_or(QString()));
        body["device_model"] = jsonutil::toStd(model);
        body["shop_id"] = jsonutil::toStd(storedShopIdText());

        auto sending =
            m_repository.loginPosUserWithTokenFromAdmin(std::move(body), options.isPartner, m_userLoginTimeout);
        const std::optional<PosUserLoginResult> reply = co_await std::move(sending);
        // An absent reply ends the login with false and shows no message from here.
        if (!reply)
            co_return;
        if (reply->message == QLatin1String("User Account is Disabled")) {
            CustomToast::showFailedCustomToast(l10n::tr("auth_your_account_is_disable"));
            co_return;
        }
        // Unlike the restaurant login, this does not show the back end's text: each message other
        // than "Success" and the disabled one above reads as an invalid password.
        if (reply->message != QLatin1String("Success")) {
            CustomToast::showFailedCustomToast(l10n::tr("auth_invalid_password"));
            co_return;
        }
        if (!reply->userData) {
            CustomToast::showFailedCustomToast(l10n::tr("auth_invalid_response_missing_user_data"));
            co_return;
        }

        // The whole reply is checked before anything changes: a user without
        // a usable shop or user id must not sign the terminal in to shop
        // "null". The notification registration takes both as numbers.
        const PosUserData &user = *reply->userData;
        numericId(user.shopId, "shop id");
        numericId(user.id, "user id");
        checkUserType(user.userType);

        // From here on, each exit that does not complete the login has to bring the channels back.
        // The flag is raised directly after the drop, so the failure handler knows that there is
        // something to reconnect.
        nav::registry().callIfOffered<nav::Id::DisconnectPushChannels>();
        channelsDropped = true;
        const QString userName = displayedUserName(user.userName);
        const QString userCode = userCodeFor(user.firstName, user.lastName, user.userName);
        // A reply can say "Success" and still carry an inactive user. This is a plain return,
        // which does not trigger the failure handler, so reconnect() is called by hand. Nothing
        // has been written to the preferences yet.
        if (!user.isActive()) {
            CustomToast::showFailedCustomToast(l10n::tr("auth_your_account_is_disable"));
            reconnect();
            co_return;
        }

        auto gettingDetails = DeviceInfoHelper::getDeviceDetails();
        const json details = co_await std::move(gettingDetails);

        std::vector<QCoro::Task<>> steps;
        steps.push_back(awaitWrite(AppPref::setUserId(user.id)));
        steps.push_back(awaitWrite(AppPref::setShopId(user.shopId)));
        steps.push_back(awaitWrite(AppPref::setIsSignUpDone(true)));
        steps.push_back(awaitWrite(AppPref::setIsDemoMode(false)));
        steps.push_back(awaitWrite(AppPref::setIsUserLogin(options.isStaff)));
        steps.push_back(awaitWrite(AppPref::setIsAdminLogin(!options.isStaff)));
        steps.push_back(awaitWrite(AppPref::setUserName(userName)));
        steps.push_back(awaitWrite(AppPref::setUserType(user.userType)));
        steps.push_back(awaitWrite(AppPref::setUserCode(userCode)));
        // The steps get the ids through this input, because the preference writes above may still
        // be under way when they start. It is passed on as a copy, since the run for the
        // notification flag needs it again.
        nav::StepInput input;
        input.shopId = user.shopId;
        input.userId = user.id;
        input.userName = userName;
        input.deviceDetails = QByteArray::fromStdString(details.dump());
        const bool isStaff = options.isStaff;
        // The permissions are a staff login's; the notification flag is
        // fetched once everything else has ended.
        steps.push_back(runLoginSteps(phaseSteps(nav::Phase::UserLogin,
                                                 [isStaff](const nav::Step &step) {
                                                     return step.number != nav::steps::user::NotificationFlag
                                                            && (isStaff
                                                                || step.number != nav::steps::user::Permissions);
                                                 }),
                                      input));
        auto all = awaitAll(std::move(steps));
        co_await std::move(all);

        auto flag = runLoginSteps(
            phaseSteps(nav::Phase::UserLogin,
                       [](const nav::Step &step) { return step.number == nav::steps::user::NotificationFlag; }),
            input);
        co_await std::move(flag);
        if (options.navigateOnSuccess)
            nav::registry().callIfOffered<nav::Id::OpenStartApp>();
        loggedIn = true;
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    co_return loggedIn;
}

// m_currentPinIndex is both the number of digits entered and the next free slot, so it stays
// between 0 and 4. At 4 the PIN is full, and a further digit is ignored without a notification.
void LoginProvider::addPinDigit(const QString &digit)
{
    if (m_currentPinIndex >= 4)
        return;
    m_pinDigits[m_currentPinIndex] = digit;
    ++m_currentPinIndex;
    notify();
}

void LoginProvider::deletePinDigit()
{
    if (m_currentPinIndex <= 0)
        return;
    // The index points one past the last digit, so it has to step back before the slot is cleared:
    // with three digits it goes from 3 to 2, and slot 2 is emptied.
    --m_currentPinIndex;
    m_pinDigits[m_currentPinIndex].clear();
    notify();
}

void LoginProvider::clearPin()
{
    // The list must keep its four empty slots, because addPinDigit() assigns by index and does not
    // append.
    m_pinDigits = QStringList{QString(), QString(), QString(), QString()};
    m_currentPinIndex = 0;
    notify();
}

// Empty slots add nothing, so a half-entered PIN comes out short: "1", "2" and two empty slots
// give "12".
QString LoginProvider::getPinValue() const
{
    return m_pinDigits.join(QString());
}

void LoginProvider::setSelectedStaff(const QString &userName)
{
    m_selectedStaff = userName;
    notify();
}

// The id is also written to the preferences, where the login status methods read it. The write
// starts at once, but nothing here waits for it or looks at its result.
void LoginProvider::setSelectedUserId(const QString &id)
{
    m_selectedUserId = id;
    auto writing = AppPref::setUserId(id);
    Q_UNUSED(writing);
    notify();
}

// Clears the state held in memory only; the user id that setSelectedUserId() wrote to the
// preferences stays there.
void LoginProvider::resetStaffLoginState()
{
    m_pinDigits = QStringList{QString(), QString(), QString(), QString()};
    m_currentPinIndex = 0;
    m_selectedStaff.reset();
    m_selectedUserId.reset();
    notify();
}

QCoro::Task<json> LoginProvider::getAllPOSUser()
{
    Operation operation = loggedLoginOperation(this, "Error getting all POS user: ", failedText());
    operation.busy = &m_isPosUserLoading;
    operation.notify = [this] { notify(); };
    json users = json::array();
    auto work = [this, &users]() -> QCoro::Task<> {
        auto asking = m_repository.getAllPosUserForShop();
        std::optional<json> reply = co_await std::move(asking);
        if (!reply)
            throw OperationFailure(QString::fromLatin1("the staff list was not given"));
        // An empty list is a valid answer, but it returns before saving, so the users already
        // stored are kept.
        if (reply->empty())
            co_return;
        // The PIN is checked by the back end; the terminal keeps none.
        for (json &user : *reply) {
            if (user.is_object())
                user.erase("password");
        }
        // The list is handed out only after it was stored. If storing fails, the exception leaves
        // users as the empty array, so callers do not get a list that the terminal has not kept.
        if (!saveUserData(*reply))
            throw OperationFailure(QString::fromLatin1("the users could not be stored"));
        users = std::move(*reply);
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    co_return users;
}

bool LoginProvider::saveUserData(const json &users)
{
    QList<shop::OfflineUserModel> records;
    for (const json &user : users) {
        // Works on a copy, since the argument is const, and removes the password here as well, so
        // the rule also holds for callers that pass a list they have not stripped.
        json withoutPin = user;
        if (withoutPin.is_object())
            withoutPin.erase("password");
        records.append(shop::OfflineUserModel::fromJson(withoutPin));
    }
    const QString name = QString::fromLatin1(shop::kUserBox);
    if (const localdb::Result<localdb::Box *> opened = m_store.openBox(name); !opened) {
        qWarning().noquote() << "login: the users box is not available:" << opened.error();
        return false;
    }
    // The records are all built before the box is opened, so an entry that throws during
    // conversion leaves the stored users untouched.
    const localdb::Status stored = shop::replaceUsers(m_store.box<shop::OfflineUserModel>(name), records);
    if (!stored)
        qWarning().noquote() << "login: the users were not stored:" << stored.error();
    return bool(stored);
}

QCoro::Task<> LoginProvider::getAdminUserData()
{
    Operation operation = loggedLoginOperation(this, "Error: ", std::nullopt);
    auto work = [this]() -> QCoro::Task<> {
        auto asking = m_repository.getAdminPosUserForShop();
        const std::optional<AdminUserPosData> admin = co_await std::move(asking);
        if (admin) {
            auto writingId = AppPref::setUserId(admin->id);
            Q_UNUSED(writingId);
            // Despite its name, the preference receives no password, only the word "true" or
            // "false" for whether the administrator still has the default one.
            auto writingFlag = AppPref::setAdminPassword(admin->isDefaultPassword ? QString::fromLatin1("true")
                                                                                  : QString::fromLatin1("false"));
            co_await std::move(writingFlag);
        }
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    // Set once the operation has returned, whether it succeeded or not: it says that the attempt
    // is over, not that data arrived.
    m_isAdminDataLoaded = true;
    notify();
}

// ---- device login status ----

QCoro::Task<> LoginProvider::getIsUserLoggedIn(std::optional<QString> userId)
{
    m_isCheckingLoginStatus = true;
    notify();
    // The user is the one passed in, else the stored one, else the word "null". The text is a
    // local that the work uses by reference, which lasts until the operation has been awaited.
    const QString user = userId.value_or(AppPref::getUserId().value_or(QStringLiteral("null")));
    Operation operation = loggedLoginOperation(this, "Error ---->: ", std::nullopt);
    auto work = [this, &user]() -> QCoro::Task<> {
        auto asking = m_repository.getPosUserDeviceRealtimeStatus(user);
        const std::optional<UserDeviceRealtimeStatus> status = co_await std::move(asking);
        // An answer without a status is stored as logged in with an empty device id, whereas a
        // failed check further down is stored as not logged in. With an empty device id,
        // addUserLoginStatus() goes on to record this terminal, provided it has an id of its own.
        if (!status) {
            auto a = AppPref::setLoggedInDeviceId(QString());
            auto b = AppPref::setIsUserAlreadyLoggedIn(true);
            Q_UNUSED(a);
            Q_UNUSED(b);
        } else {
            auto a = AppPref::setLoggedInDeviceId(status->deviceId);
            auto b = AppPref::setIsUserAlreadyLoggedIn(status->isLoggedIn);
            Q_UNUSED(a);
            Q_UNUSED(b);
        }
    };
    auto running = runOperation(std::move(operation), work);
    const OperationOutcome outcome = co_await std::move(running);
    // A failed check and a real "not logged in" both store false, so this flag is what lets a
    // reader tell them apart.
    m_loginStatusCheckFailed = outcome != OperationOutcome::Succeeded;
    if (m_loginStatusCheckFailed) {
        auto a = AppPref::setLoggedInDeviceId(QString());
        auto b = AppPref::setIsUserAlreadyLoggedIn(false);
        Q_UNUSED(a);
        Q_UNUSED(b);
    }
    m_isCheckingLoginStatus = false;
    notify();
}

// Relies on the values that getIsUserLoggedIn() stored. It skips the request only if the user is
// marked as logged in on this very device: with "A" stored and "B" as this device's id, the login
// is recorded.
QCoro::Task<> LoginProvider::addUserLoginStatus()
{
    if (AppPref::getIsUserAlreadyLoggedIn() && AppPref::getLoggedInDeviceId() == AppPref::getDeviceId())
        co_return;
    auto recording = setUserLoginStatus(false);
    co_await std::move(recording);
}

QCoro::Task<> LoginProvider::updateUserLoginStatus()
{
    auto recording = setUserLoginStatus(true);
    co_await std::move(recording);
}

// Shared by the first record and later updates. isUpdate selects the date field, is passed on to
// the repository and decides how the stored status is refreshed afterwards.
QCoro::Task<> LoginProvider::setUserLoginStatus(bool isUpdate)
{
    Operation operation = loggedLoginOperation(this, "Error setting user login status: ", std::nullopt);
    auto work = [this, isUpdate]() -> QCoro::Task<> {
        auto gettingDetails = DeviceInfoHelper::getDeviceDetails();
        const json details = co_await std::move(gettingDetails);
        const QString today = appclock::today().toString(QString::fromLatin1("yyyy-MM-dd"));
        json body = json::object();
        body["shop_id"] = jsonutil::toStd(storedShopIdText());
        body["device_id"] = jsonutil::toStd(AppPref::getDeviceId());
        body["user_id"] = jsonutil::toStd(AppPref::getUserId().value_or(QString::fromLatin1("null")));
        body["login_status"] = 1;
        // The details go in as serialized text, so the field holds a JSON string and not a nested
        // object.
        body["device_object"] = details.dump();
        body[isUpdate ? "last_login_date" : "first_login_date"] = jsonutil::toStd(today);

        auto sending = m_repository.setUserDeviceRealtimeStatus(std::move(body), isUpdate);
        const bool ok = co_await std::move(sending);
        // A refusal is logged and ends the work normally, leaving the stored login status as it
        // was.
        if (!ok) {
            qWarning() << "Error setting user login status";
            co_return;
        }
        // An update knows the outcome and writes this device directly. A first record asks the
        // back end again, so that the stored status is what it reports for the user.
        if (isUpdate) {
            auto a = AppPref::setLoggedInDeviceId(AppPref::getDeviceId());
            auto b = AppPref::setIsUserAlreadyLoggedIn(true);
            co_await std::move(a);
            co_await std::move(b);
        } else {
            auto refreshing = getIsUserLoggedIn(std::nullopt);
            co_await std::move(refreshing);
        }
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
}

// ---- composite logins ----

QCoro::Task<> LoginProvider::demoLogin()
{
    showLoading();
    Operation operation = loggedLoginOperation(this, "Error logging in demo: ", failedText());
    operation.onFailure = [this](const std::exception_ptr &) { closeLoading(); };
    // The dialog is already open, so each way out has to close it: the two refusals do so before
    // their toast, a failure through onFailure, and success once all steps have ended.
    auto work = [this]() -> QCoro::Task<> {
        auto sending = m_repository.loginPosUser();
        const PosUserLoginResult reply = co_await std::move(sending);
        if (reply.message != QLatin1String("Success")) {
            closeLoading();
            CustomToast::showFailedCustomToast(failedText());
            co_return;
        }
        if (!reply.userData) {
            closeLoading();
            CustomToast::showFailedCustomToast(l10n::tr("auth_invalid_response_missing_user_data"));
            co_return;
        }
        const PosUserData &user = *reply.userData;
        const QString userName = displayedUserName(user.userName);
        const QString userCode = userCodeFor(user.firstName, user.lastName, user.userName);
        // As with a user login: nothing is written for a reply without usable ids.
        numericId(user.shopId, "shop id");
        numericId(user.id, "user id");
        checkUserType(user.userType);
        // Awaited on its own before the vector is filled, because the tasks below start as soon as
        // they are created and would otherwise run while the shop id is still being written.
        auto writingShop = AppPref::setShopId(user.shopId);
        co_await std::move(writingShop);

        std::vector<QCoro::Task<>> steps;
        steps.push_back(awaitWrite(AppPref::setIsUserLogin(true)));
        steps.push_back(awaitWrite(AppPref::setIsDemoMode(true)));
        steps.push_back(awaitWrite(AppPref::setIsAdminLogin(false)));
        steps.push_back(awaitWrite(AppPref::setIsSignUpDone(true)));
        steps.push_back(awaitWrite(AppPref::setUserName(userName)));
        steps.push_back(awaitWrite(AppPref::setUserType(user.userType)));
        steps.push_back(awaitWrite(AppPref::setUserCode(userCode)));
        steps.push_back(awaitWrite(AppPref::setUserId(user.id)));
        // The terminal's own short id begins its order numbers, as after a
        // restaurant login; without it two demo terminals would number alike.
        steps.push_back(getDeviceIdFromAPI());
        nav::StepInput input;
        input.shopId = user.shopId;
        input.userId = user.id;
        input.userName = userName;
        steps.push_back(runLoginSteps(phaseSteps(nav::Phase::DemoLogin), std::move(input)));
        auto all = awaitAll(std::move(steps));
        co_await std::move(all);

        closeLoading();
        // The other logins reconnect the channels through the start screen,
        // which a demo login does not pass; without them no web-store order
        // would reach the demo desk until the next start.
        nav::registry().callIfOffered<nav::Id::ConnectPushChannels>(user.shopId);
        nav::registry().callIfOffered<nav::Id::OpenLanguageSelectionAfterDemo>();
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
}

QCoro::Task<bool> LoginProvider::runOnboardingAutoLogin(QString email, std::function<void()> onRestaurantLoggedIn,
                                                        QString password, QPointer<QObject> caller)
{
    // Has to be taken before the first wait: once the caller has been destroyed, the pointer looks
    // the same as if none had been given.
    const bool hadCaller = !caller.isNull();
    Operation operation = reportedLoginOperation(this, QString::fromLatin1("runOnboardingAutoLogin"),
                                                 QString::fromLatin1("Error finishing onboarding login: "));
    operation.toasts = false;   // the restaurant and admin logins showed theirs
    bool finished = false;
    auto work = [&]() -> QCoro::Task<> {
        // Runs without navigation and without a loading dialog, and with rethrow on, so that a
        // failure also ends this operation and skips the administrator login.
        auto restaurant = signInRestaurant(email, password, false, false, true);
        const bool signedIn = co_await std::move(restaurant);
        // A caller that was destroyed or hidden in the meantime stops the chain here. The
        // restaurant stays signed in, but no administrator login follows and the result is false.
        if (!signedIn || !callerShown(caller, hadCaller))
            co_return;
        // The callback is optional. It runs between the two logins, when the shop is stored and
        // its data loaded but no user is signed in yet.
        if (onRestaurantLoggedIn)
            onRestaurantLoggedIn();
        AdminStaffLoginOptions options;
        options.navigateOnSuccess = false;
        // The sign-up gave the new shop's administrator the owner's own
        // password; a password shared by every new shop would let anyone
        // who knows it into each of them.
        auto admin = adminStaffLogin(password, options);
        const bool loggedIn = co_await std::move(admin);
        if (!loggedIn)
            co_return;
        auto recording = addUserLoginStatus();
        co_await std::move(recording);
        // addUserLoginStatus() passes no result back, so true means that both logins worked, not
        // that the back end has recorded the login.
        finished = true;
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    co_return finished;
}

QCoro::Task<bool> LoginProvider::partnerRestaurantAutoLogin(qint64 shopId, QString adminPassword,
                                                            QPointer<QObject> caller)
{
    const bool hadCaller = !caller.isNull();
    showLoading();
    Operation operation =
        loggedLoginOperation(this, "partnerRestaurantAutoLogin Exception: ", somethingWentWrongText());
    operation.onFailure = [this](const std::exception_ptr &) { closeLoading(); };
    bool finished = false;
    auto work = [&]() -> QCoro::Task<> {
        // No restaurant credentials are sent in this flow: storing the given shop id with the
        // partner flag takes the place of the restaurant login. It has to be complete before the
        // downloads and the administrator login, which both read the shop id from the preferences.
        auto saving = saveLoginPreferences(QString::number(shopId), true);
        co_await std::move(saving);
        auto loading = initializeAppData();
        co_await std::move(loading);
        AdminStaffLoginOptions options;
        options.isPartner = true;
        options.navigateOnSuccess = false;
        auto admin = adminStaffLogin(adminPassword, options);
        const bool loggedIn = co_await std::move(admin);
        // adminStaffLogin() shows its own message and reports a refusal as false, which does not
        // trigger the failure handler here, so the dialog is closed by hand.
        if (!loggedIn) {
            closeLoading();
            co_return;
        }
        auto recording = addUserLoginStatus();
        co_await std::move(recording);
        closeLoading();
        // Here a vanished caller only suppresses the navigation. The login itself is complete and
        // still counts as finished, unlike in the onboarding login, where it ends the chain early.
        if (callerShown(caller, hadCaller))
            nav::registry().callIfOffered<nav::Id::OpenStartApp>();
        finished = true;
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    co_return finished;
}
