/*
 * Holds the state behind the online-order settings and keeps it in step with the server. Loads
 * fill the fields and call announce(); switches change their value after the server accepts, while
 * payment, customer and delivery ticks wait as pending edits until they are saved. The selected
 * menu and order method decide which ids the requests carry, and m_selectionSerial tells replies
 * of an earlier selection from those of the present one. Coroutines can outlive the object, so
 * code that uses members after a wait has to test a QPointer first.
 */
#include "settings/online_order_setting/provider/online_orders_settings_provider.h"

#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/await_all.h"
#include "core/utils/text_form.h"
#include "core/utils/time_bound.h"
#include "localization/app_localizations.h"
#include "settings/online_order_setting/repository/online_order_setting_repository.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <exception>
#include <vector>

namespace onlineordersetting {

namespace {

using namespace std::chrono_literals;

const QString kPrefix = QStringLiteral("OnlineOrdersSettingsProvider.");
// Joins the charge label and the amount into one value; see updateOrderMethodCharge.
const QString kSeparator = QStringLiteral("****");

QString describe(const std::exception_ptr &failure)
{
    return describeFailure(failure);
}

// Writes one line such as "OnlineOrdersSettingsProvider.fetchMenuTypes error: ..."; it uses no
// member, so it may be called after the provider is gone.
void logFailure(const QString &operation, const std::exception_ptr &failure)
{
    qDebug().noquote() << kPrefix + operation + QStringLiteral(" error: ") + describe(failure);
}

using asyncutil::awaitAll;

// Fails the wait once `limit` has passed. Callers pick such a failure out of the others with
// isTimeout, to show a toast about it.
template<typename T>
QCoro::Task<T> within(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    return asyncutil::boundedBy(std::move(task), limit, QStringLiteral("no answer in time"));
}

bool isTimeout(const std::exception_ptr &failure)
{
    return outcomeOf(failure) == OperationOutcome::TimedOut;
}

// Sets a busy flag and announces; clears and announces when it goes.
class Busy {
public:
    // Meant as a local in a coroutine: it lives in the coroutine's frame, so the flag stays set
    // across a co_await and is cleared on a return or an exception alike. It does not count the
    // users of a flag, so the first one to end clears it for the others too.
    Busy(OnlineOrdersSettingsProvider *owner, bool &flag, std::function<void()> announce)
        : m_owner(owner), m_flag(&flag), m_announce(std::move(announce))
    {
        *m_flag = true;
        m_announce();
    }
    ~Busy()
    {
        // The flag is a member of the owner, so once the owner is gone neither the flag nor the
        // callback, which captures it, may be touched.
        if (!m_owner)
            return;
        *m_flag = false;
        m_announce();
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    QPointer<OnlineOrdersSettingsProvider> m_owner;
    bool *m_flag;
    std::function<void()> m_announce;
};

}   // namespace

OnlineOrdersSettingsProvider::OnlineOrdersSettingsProvider(OnlineOrderSettingRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

// Menu position 0 is the main menu and has id 0, so position n stands for m_menus[n - 1]. With two
// menus, position 2 gives the second one's id, and position 3, past the end, falls back to 0.
int OnlineOrdersSettingsProvider::currentMenuId() const
{
    if (m_selectedMenuIndex == 0 || m_menus.isEmpty() || m_selectedMenuIndex > m_menus.size())
        return 0;
    return m_menus.at(m_selectedMenuIndex - 1).id;
}

// Gives nullopt until the methods are loaded or when the position lies outside the list; the loads
// and writes of a method then stop without sending a request.
std::optional<int> OnlineOrdersSettingsProvider::currentOrderMethodId() const
{
    if (m_orderingMethods.isEmpty() || m_selectedMethodIndex < 0 || m_selectedMethodIndex >= m_orderingMethods.size())
        return std::nullopt;
    return m_orderingMethods.at(m_selectedMethodIndex).id;
}

// Puts the fixed main menu first, the same shift by one that currentMenuId undoes, so a position
// in these labels can go straight into updateSelectedIndex.
QStringList OnlineOrdersSettingsProvider::menus() const
{
    QStringList labels{QStringLiteral("MAIN MENU")};
    for (const MenuType &menu : m_menus)
        labels.append(menu.menuName.toUpper());
    return labels;
}

QStringList OnlineOrdersSettingsProvider::orderTypeMenus() const
{
    QStringList names;
    for (const OrderingMethod &method : m_orderingMethods)
        names.append(method.deliveryMethodName);
    return names;
}

// Goes by the position and not by the server's name; a position other than dine-in or home
// delivery is called take away.
QString OnlineOrdersSettingsProvider::getOrderTypeName(int methodPosition)
{
    if (methodPosition == kDineIn)
        return l10n::tr("setting_dine_in");
    if (methodPosition == kHomeDelivery)
        return l10n::tr("setting_home_delivery");
    return l10n::tr("setting_take_away");
}

// ---- loads -----------------------------------------------------------------

QCoro::Task<> OnlineOrdersSettingsProvider::initialApiCall()
{
    // Runs in two rounds because the second needs the first: its requests carry the order method's
    // id, which fetchOrderingMethods has to load. A QCoro task starts running when its coroutine
    // is called, so the loads of a round are in flight together.
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    m_initialLoading = true;
    m_generalSettings = true;
    m_selectedMethodIndex = 0;
    announce();
    std::vector<QCoro::Task<>> first;
    first.push_back(getOnlineOrderStatus());
    first.push_back(getMissedOrderTimeAPI());
    first.push_back(getOrderOnlineLogin());
    first.push_back(getAutoSendEmail());
    first.push_back(getTipSetting());
    first.push_back(fetchMenuTypes());
    first.push_back(fetchOrderingMethods());
    first.push_back(fetchPaymentMethods());
    try {
        auto joined = awaitAll(std::move(first));
        co_await std::move(joined);
    } catch (...) {
        // The login and daily e-mail loads let their failures through to here; the second round
        // runs all the same, with whatever lists are there.
        logFailure(QStringLiteral("initialApiCall"), std::current_exception());
    }
    if (!self)
        co_return;
    try {
        std::vector<QCoro::Task<>> second;
        second.push_back(fetchOrderMethodStatus());
        second.push_back(fetchSelectedPaymentMethods());
        second.push_back(fetchCommentsRequired());
        auto joined = awaitAll(std::move(second));
        co_await std::move(joined);
    } catch (...) {
        if (self)
            logFailure(QStringLiteral("initialApiCall"), std::current_exception());
    }
    if (!self)
        co_return;
    m_initialLoading = false;
    announce();
}

// A list with a selection: the answer replaces it and selects its first
// entry; a failure keeps both.
template<typename Record>
QCoro::Task<> OnlineOrdersSettingsProvider::loadSelectable(const char *name, QCoro::Task<QList<Record>> loading,
                                                           QList<Record> *list, int *selection)
{
    // `list` and `selection` point into the provider, so they are written just while it lives. The
    // selection goes back to 0 along with the list because the old position may lie past the end
    // of a shorter one.
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    // A count and not a flag, since the menu and method loads overlap and the first to finish must
    // not end the loading state.
    ++m_methodLoading;
    try {
        QList<Record> loaded = co_await std::move(loading);
        if (self) {
            *list = std::move(loaded);
            *selection = 0;
        }
    } catch (...) {
        if (self)
            logFailure(QString::fromLatin1(name), std::current_exception());
    }
    if (!self)
        co_return;
    --m_methodLoading;
    announce();
}

QCoro::Task<> OnlineOrdersSettingsProvider::fetchMenuTypes()
{
    return loadSelectable("fetchMenuTypes", m_repository.getMenuTypes(), &m_menus, &m_selectedMenuIndex);
}

QCoro::Task<> OnlineOrdersSettingsProvider::fetchOrderingMethods()
{
    return loadSelectable("fetchOrderingMethods", m_repository.getOrderingMethods(), &m_orderingMethods,
                          &m_selectedMethodIndex);
}

QCoro::Task<> OnlineOrdersSettingsProvider::fetchPaymentMethods()
{
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    try {
        auto loading = m_repository.getPaymentMethods();
        QList<PaymentMethod> methods = co_await std::move(loading);
        if (!self)
            co_return;
        m_paymentMethods = std::move(methods);
        announce();
    } catch (...) {
        if (self)
            logFailure(QStringLiteral("fetchPaymentMethods"), std::current_exception());
    }
}

QCoro::Task<> OnlineOrdersSettingsProvider::fetchOrderMethodStatus()
{
    const std::optional<int> methodId = currentOrderMethodId();
    if (!methodId)
        co_return;
    // Taken before the request and compared after it. If it was 4 here and the user picks another
    // menu meanwhile, it is 5 when the reply comes, and the reply is dropped instead of
    // overwriting the newer selection's data.
    const quint64 serial = m_selectionSerial;
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    auto loading = m_repository.getOrderMethodSetting(*methodId, currentMenuId());
    std::optional<OrderMethodSetting> setting = co_await std::move(loading);
    // A reply for a selection left meanwhile is not this one's setting.
    if (!self || serial != m_selectionSerial)
        co_return;
    // An empty answer also replaces the old setting, so a former selection's values are not left
    // on show.
    m_methodSetting = std::move(setting);
    announce();
}

QCoro::Task<> OnlineOrdersSettingsProvider::fetchSelectedPaymentMethods()
{
    const std::optional<int> methodId = currentOrderMethodId();
    if (!methodId)
        co_return;
    const quint64 serial = m_selectionSerial;
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    auto loading = m_repository.getShopPaymentMethodFromOrderMethod(*methodId, currentMenuId());
    QSet<int> ids = co_await std::move(loading);
    if (!self || serial != m_selectionSerial)
        co_return;
    // The shown ticks and the saved ones start out equal, so nothing may stay pending; unsaved
    // ticks of the former selection end here.
    m_selectedPaymentMethodIds = ids;
    m_savedPaymentIds = std::move(ids);
    m_pendingPayments.clear();
    announce();
}

QCoro::Task<> OnlineOrdersSettingsProvider::fetchCommentsRequired()
{
    const std::optional<int> methodId = currentOrderMethodId();
    if (!methodId)
        co_return;
    const quint64 serial = m_selectionSerial;
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    // Asks by order method alone, without a menu, which is why a change of menu does not load it
    // again.
    auto loading = m_repository.getCommentsRequired(*methodId);
    const bool required = co_await std::move(loading);
    if (!self || serial != m_selectionSerial)
        co_return;
    m_commentsRequired = required;
    announce();
}

QCoro::Task<> OnlineOrdersSettingsProvider::fetchUserOptionDetails()
{
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    try {
        auto loading = m_repository.getUserOptionDetails();
        std::optional<UserOptionDetails> options = co_await std::move(loading);
        if (!self)
            co_return;
        // Pending ticks are kept as differences from the stored options, so they are cleared when
        // new options replace those.
        m_customerOptions = std::move(options);
        m_pendingCustomerOptions.clear();
        announce();
    } catch (...) {
        if (self)
            logFailure(QStringLiteral("fetchUserOptionDetails"), std::current_exception());
    }
}

QCoro::Task<> OnlineOrdersSettingsProvider::getOnlineOrderStatus()
{
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    try {
        auto loading = within(m_repository.getOnlineOrderStatus(), 15s);
        const std::optional<OnlineOrderStatusModel> status = co_await std::move(loading);
        if (!self || !status)
            co_return;
        // Just the value 1 counts as on. The preference is written before the announcement below,
        // so a listener that reads it then sees the new state.
        auto storing = AppPref::setIsOnlineOrderEnabled(status->onlineOrdering == 1);
        co_await std::move(storing);
        if (!self)
            co_return;
        // An empty answer keeps the options shown. While a delivery save runs they are left alone
        // too, because the reply may date from before that save and would put the old list back.
        if (!status->shopDeliveryOption.isEmpty() && !m_deliverySaveBusy) {
            m_deliveryOptions = status->shopDeliveryOption;
            m_savedDeliveryOptions = status->shopDeliveryOption;
        }
        announce();
    } catch (...) {
        if (!self)
            co_return;
        if (isTimeout(std::current_exception()))
            CustomToast::showFailedCustomToast(
                l10n::tr("setting_time_out_please_retry_again_or_check_your_internet_connection"));
        logFailure(QStringLiteral("getOnlineOrderStatus"), std::current_exception());
    }
}

QCoro::Task<> OnlineOrdersSettingsProvider::getMissedOrderTimeAPI()
{
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    try {
        auto loading = m_repository.getMissedOrderTiming();
        const int minutes = co_await std::move(loading);
        // At least one minute is stored: an answer of 0 or less becomes 1. The preference does not
        // belong to the provider, so it is written even if that is gone by now.
        auto storing = AppPref::setMissedOrderTime(qint64(std::max(1, minutes)));
        co_await std::move(storing);
        if (self)
            announce();
    } catch (...) {
        // The minutes the shop set last stay; the preference's own default
        // (3) stands while nothing was ever stored.
        qDebug().noquote() << kPrefix + QStringLiteral("getMissedOrderTimeAPI error: ")
                                  + describe(std::current_exception());
    }
}

QCoro::Task<> OnlineOrdersSettingsProvider::getOrderOnlineLogin()
{
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    // Not caught here; initialApiCall logs a failure and the former value stays.
    auto loading = m_repository.getLoginRequired();
    const bool required = co_await std::move(loading);
    if (!self)
        co_return;
    m_loginRequired = required;
    announce();
}

QCoro::Task<> OnlineOrdersSettingsProvider::getAutoSendEmail()
{
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    auto loading = m_repository.getAutoSendEmail();
    const bool enabled = co_await std::move(loading);
    if (!self)
        co_return;
    m_dailyEmail = enabled;
    announce();
}

QCoro::Task<> OnlineOrdersSettingsProvider::getTipSetting()
{
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    try {
        auto loading = m_repository.getTip();
        const std::optional<jsonutil::Json> tip = co_await std::move(loading);
        // An answer that is not an object leaves both tip fields as they are, while an object
        // lacking a key gives tips off or type 0.
        if (!self || !tip || !tip->is_object())
            co_return;
        m_tipsEnabled = textform::integerOf(textform::at(*tip, "tip")).value_or(0) == 1;
        m_tipType = int(textform::integerOf(textform::at(*tip, "tip_type")).value_or(0));
        announce();
    } catch (...) {
        qDebug().noquote() << QStringLiteral("getTipSetting error: ") + describe(std::current_exception());
    }
}

// ---- selection -------------------------------------------------------------

QCoro::Task<> OnlineOrdersSettingsProvider::updateSelectedIndex(int menuPosition)
{
    if (menuPosition == m_selectedMenuIndex)
        co_return;
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    m_selectedMenuIndex = menuPosition;
    // Raised before the loads start, since each takes the serial at its beginning; raised later,
    // it would make them drop their own replies.
    ++m_selectionSerial;
    ++m_methodLoading;
    announce();
    try {
        std::vector<QCoro::Task<>> loads;
        loads.push_back(fetchOrderMethodStatus());
        loads.push_back(fetchSelectedPaymentMethods());
        auto joined = awaitAll(std::move(loads));
        co_await std::move(joined);
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Error updating selected menu index: ")
                                  + describe(std::current_exception());
    }
    if (!self)
        co_return;
    --m_methodLoading;
    announce();
}

QCoro::Task<> OnlineOrdersSettingsProvider::updateSelectedorderingMethodsIndex(int methodPosition)
{
    // Coming back from the general page reloads even the method that was selected before, so an
    // unchanged position alone does not allow the short way out below. A load still running does
    // not either.
    const bool wasGeneral = m_generalSettings;
    m_generalSettings = false;
    if (!wasGeneral && methodPosition == m_selectedMethodIndex && !methodLoading()) {
        announce();
        co_return;
    }
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    m_selectedMethodIndex = methodPosition;
    ++m_selectionSerial;
    ++m_methodLoading;
    announce();
    try {
        std::vector<QCoro::Task<>> loads;
        loads.push_back(fetchOrderMethodStatus());
        loads.push_back(fetchSelectedPaymentMethods());
        loads.push_back(fetchCommentsRequired());
        // The options of UserOptionDetails concern QR orders, so they are loaded with dine-in and
        // not with the other methods.
        if (methodPosition == kDineIn)
            loads.push_back(fetchUserOptionDetails());
        auto joined = awaitAll(std::move(loads));
        co_await std::move(joined);
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Error updating selected order type index: ")
                                  + describe(std::current_exception());
    }
    if (!self)
        co_return;
    --m_methodLoading;
    announce();
}

void OnlineOrdersSettingsProvider::selectGeneralSetting()
{
    if (m_generalSettings)
        return;
    m_generalSettings = true;
    announce();
}

// ---- store-wide writes -----------------------------------------------------

QCoro::Task<> OnlineOrdersSettingsProvider::setOnlineOrderStatusAPI(int status)
{
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    Busy busy(this, m_onlineStatusBusy, [this] { announce(); });
    bool accepted = false;
    try {
        auto sending = m_repository.updateOnlineOrderStatus(status);
        accepted = co_await std::move(sending);
    } catch (...) {
        logFailure(QStringLiteral("setOnlineOrderStatusAPI"), std::current_exception());
    }
    if (!self)
        co_return;
    if (accepted) {
        CustomToast::showCustomToast(l10n::tr("setting_successfully_updated_online_order_status"));
        // The reload stores the preference from the server's own answer, and it runs while `busy`
        // still lives, so the flag clears after it is done.
        auto reloading = getOnlineOrderStatus();
        co_await std::move(reloading);
    } else {
        // Puts back the opposite of what was asked: a refused 1 stores false, a refused 0 stores
        // true. A failed request lands here too, since `accepted` is still false.
        auto restoring = AppPref::setIsOnlineOrderEnabled(status != 1);
        co_await std::move(restoring);
        CustomToast::showFailedCustomToast(l10n::tr("setting_something_went_wrong"));
    }
}

QCoro::Task<> OnlineOrdersSettingsProvider::setMissedOrderTimeAPI(int minutes)
{
    try {
        auto sending = m_repository.setMissedOrderTiming(minutes);
        const bool accepted = co_await std::move(sending);
        if (accepted) {
            // The local minutes change after the server took them, so a refused value does not
            // take effect here.
            auto storing = AppPref::setMissedOrderTime(qint64(minutes));
            co_await std::move(storing);
            CustomToast::showCustomToast(l10n::tr("setting_successfully_updated_missed_order_timing"));
        } else {
            CustomToast::showFailedCustomToast(l10n::tr("setting_failed_to_update_missed_order_timing"));
        }
    } catch (...) {
        logFailure(QStringLiteral("setMissedOrderTimeAPI"), std::current_exception());
        CustomToast::showFailedCustomToast(l10n::tr("setting_something_went_wrong"));
    }
}

// A switch of the store or a method that waits at most 25 seconds: the value
// changes once the server took it.
QCoro::Task<bool> OnlineOrdersSettingsProvider::saveSwitch(SwitchSave save, QCoro::Task<bool> sending)
{
    // The caller learns the outcome from the result: a refusal gives false without a toast, and a
    // failure other than the time limit goes just to the log.
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    Busy busy(this, *save.busy, [this] { announce(); });
    try {
        auto waiting = within(std::move(sending), 25s);
        const bool accepted = co_await std::move(waiting);
        if (accepted && self) {
            *save.value = save.wanted;
            CustomToast::showCustomToast(l10n::tr(save.successKey));
        }
        co_return accepted;
    } catch (...) {
        if (self && isTimeout(std::current_exception()))
            CustomToast::showFailedCustomToast(l10n::tr("setting_request_timed_out_please_try_again"));
        logFailure(QString::fromLatin1(save.logName), std::current_exception());
        co_return false;
    }
}

QCoro::Task<bool> OnlineOrdersSettingsProvider::setLoginRequiredAPI(bool required)
{
    return saveSwitch(
        {&m_loginBusy, &m_loginRequired, required, "setting_login_status_updated_successfully", "getLoginRequiredAPI"},
        m_repository.updateLoginRequired(required));
}

QCoro::Task<bool> OnlineOrdersSettingsProvider::dailyOrderSummaryEmailUpdate(bool enabled)
{
    return saveSwitch({&m_dailyEmailBusy, &m_dailyEmail, enabled, "setting_email_setting_updated_successfully",
                       "setAutoSendEmailAPI"},
                      m_repository.updateAutoSendEmail(enabled));
}

QCoro::Task<bool> OnlineOrdersSettingsProvider::updateTipSetting(std::optional<bool> isEnabled,
                                                                 std::optional<int> tipType)
{
    // One tip save at a time: the server takes type and switch together, so two overlapping saves
    // could each send the other's old half and undo it.
    if (m_tipSwitchBusy || m_tipTypeBusy)
        co_return false;
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    // The half not given is filled with the current one. With tips on, a call with just type 2
    // sends type 2 and true, and marks just the type as busy.
    const bool sendSwitch = isEnabled.value_or(m_tipsEnabled);
    const int sendType = tipType.value_or(m_tipType);
    m_tipSwitchBusy = isEnabled.has_value();
    m_tipTypeBusy = tipType.has_value();
    announce();
    bool answer = false;
    try {
        auto sending = within(m_repository.updateTip(sendType, sendSwitch), 25s);
        answer = co_await std::move(sending);
        if (self) {
            if (answer) {
                m_tipsEnabled = sendSwitch;
                m_tipType = sendType;
                CustomToast::showCustomToast(l10n::tr("setting_tip_setting_updated_successfully"));
            } else {
                CustomToast::showFailedCustomToast(l10n::tr("setting_failed_to_update_tip_setting"));
            }
        }
    } catch (...) {
        if (self) {
            if (isTimeout(std::current_exception())) {
                CustomToast::showFailedCustomToast(l10n::tr("setting_request_timed_out_please_try_again"));
            } else {
                qDebug().noquote() << QStringLiteral("updateTipSetting error: ") + describe(std::current_exception());
                CustomToast::showFailedCustomToast(l10n::tr("setting_something_went_wrong_2"));
            }
        }
        answer = false;
    }
    if (!self)
        co_return answer;
    // Success, refusal and failure all meet here, so both flags are cleared in one place; the
    // catch above must not return early.
    m_tipSwitchBusy = false;
    m_tipTypeBusy = false;
    announce();
    co_return answer;
}

// ---- writes of the selected method ----------------------------------------

QCoro::Task<bool> OnlineOrdersSettingsProvider::sendMethodFlag(FlagUpdate update)
{
    // The path shared by the writes of a method's flags and texts: send, then load the setting
    // again, so m_methodSetting comes from the server and is not patched locally.
    const std::optional<int> methodId = currentOrderMethodId();
    if (!methodId)
        co_return false;
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    Busy busy(this, *update.busy, [this] { announce(); });
    // A limit of 0 marks an untimed write. It also turns off the failure toasts, so the callers of
    // such writes have to act on the returned false themselves.
    const bool timed = update.updateLimit.count() > 0;
    const auto failureToast = [&] {
        if (timed)
            CustomToast::showFailedCustomToast(l10n::tr("setting_request_timed_out_please_check_your_connection"));
    };
    bool accepted = false;
    try {
        auto request = m_repository.updateOrderMethodFlag(*methodId, currentMenuId(), QString::fromLatin1(update.flag),
                                                          update.value);
        auto sending = timed ? within(std::move(request), update.updateLimit) : std::move(request);
        accepted = co_await std::move(sending);
    } catch (...) {
        if (self) {
            logFailure(QString::fromLatin1(update.name), std::current_exception());
            failureToast();
        }
        co_return false;
    }
    if (!self)
        co_return accepted;
    if (!accepted) {
        if (timed)
            CustomToast::showFailedCustomToast(l10n::tr("setting_failed_to_update_status_please_try_again"));
        co_return false;
    }
    if (update.successToast)
        CustomToast::showCustomToast(QString::fromLatin1(update.successText));
    try {
        // The reload has its own limit, apart from that of the write, and its failure does not
        // change the result, because the write was accepted.
        auto reload = fetchOrderMethodStatus();
        auto reloading = timed ? within(std::move(reload), update.reloadLimit) : std::move(reload);
        co_await std::move(reloading);
    } catch (...) {
        // The change stands; the old setting stays shown until the next load.
        if (self)
            logFailure(QString::fromLatin1(update.name), std::current_exception());
    }
    co_return true;
}

QCoro::Task<bool> OnlineOrdersSettingsProvider::isAtLeastOneOtherOrderMethodEnabled()
{
    const std::optional<int> methodId = currentOrderMethodId();
    if (!methodId)
        co_return false;
    // Menu and list are copied before the first wait, so a change of selection or a reload in
    // between does not mix two menus or alter the list being walked.
    const int menuId = currentMenuId();
    const QList<OrderingMethod> methods = m_orderingMethods;
    for (const OrderingMethod &method : methods) {
        if (method.id == *methodId)
            continue;
        // Asks one method after another and stops at the first that is on: with methods 1, 2 and 3
        // and 1 selected, an enabled 2 means 3 is not asked. A method without a setting counts as
        // off.
        auto reading = m_repository.getOrderMethodSetting(method.id, menuId);
        const std::optional<OrderMethodSetting> setting = co_await std::move(reading);
        if (setting && setting->methodStatus == 1)
            co_return true;
    }
    co_return false;
}

QCoro::Task<> OnlineOrdersSettingsProvider::updateOrderMethodStatus(bool on)
{
    if (!currentOrderMethodId())
        co_return;
    // Just switching off needs the check, which is there to keep at least one order method of the
    // menu enabled.
    if (!on) {
        const QPointer<OnlineOrdersSettingsProvider> self(this);
        bool another = false;
        {
            // The inner block lets this Busy go before sendMethodFlag sets the same flag again, so
            // the two do not overlap on it.
            Busy busy(this, m_methodStatusBusy, [this] { announce(); });
            try {
                auto checking = isAtLeastOneOtherOrderMethodEnabled();
                another = co_await std::move(checking);
            } catch (...) {
                if (self) {
                    logFailure(QStringLiteral("updateOrderMethodStatus"), std::current_exception());
                    CustomToast::showFailedCustomToast(
                        l10n::tr("setting_request_timed_out_please_check_your_connection"));
                }
                // If the check itself fails, nothing is switched off, since it is not known
                // whether another method is on.
                co_return;
            }
        }
        if (!self)
            co_return;
        if (!another) {
            CustomToast::showFailedCustomToast(l10n::tr("setting_at_least_one_order_type_take_away_dine_in_or"));
            co_return;
        }
    }
    auto sending = sendMethodFlag({"updateOrderMethodStatus", "order_method", on ? "1" : "0", &m_methodStatusBusy, 10s,
                                   15s, true, "Successfully Updated Order Method Status"});
    co_await std::move(sending);
}

QCoro::Task<> OnlineOrdersSettingsProvider::updatePreorderStatus(bool on)
{
    auto sending = sendMethodFlag({"updatePreorderStatus", "preorder_status", on ? "1" : "0", &m_preorderBusy, 15s, 15s,
                                   true, "Successfully Updated Pre-Order Status"});
    co_await std::move(sending);
}

QCoro::Task<> OnlineOrdersSettingsProvider::updateEmailRestaurantNotifyStatus(bool on)
{
    // No toast on success here; with a limit set, a refusal or a failure still shows one.
    auto sending = sendMethodFlag(
        {"updateEmailNotifyStatus", "email_notify", on ? "1" : "0", &m_restaurantEmailBusy, 15s, 15s, false, ""});
    co_await std::move(sending);
}

QCoro::Task<> OnlineOrdersSettingsProvider::updateEmailNotifyCustomerStatus(bool on)
{
    auto sending = sendMethodFlag({"updateEmailNotifyCustomerStatus", "email_notify_customer", on ? "1" : "0",
                                   &m_customerEmailBusy, 15s, 15s, false, ""});
    co_await std::move(sending);
}

QCoro::Task<bool> OnlineOrdersSettingsProvider::updateCustomLabel(QString label)
{
    // Untimed, so there are no toasts: the returned bool tells the caller whether the label was
    // taken.
    return sendMethodFlag({"updateCustomLabel", "custom_label", label, &m_customLabelBusy, 0ms, 0ms, false, ""});
}

QCoro::Task<bool> OnlineOrdersSettingsProvider::updateCustomNotes(QString notes)
{
    return sendMethodFlag({"updateCustomNotes", "custom_notes", notes, &m_notesBusy, 0ms, 0ms, false, ""});
}

QCoro::Task<bool> OnlineOrdersSettingsProvider::updateOrderMethodCharge(QString label, QString amount)
{
    // The server splits label and amount at the separator; a label holding
    // it would be stored cut.
    if (label.contains(kSeparator))
        co_return false;
    // Label "Delivery" with amount "2.50" goes out as "Delivery****2.50".
    auto sending = sendMethodFlag({"updateOrderMethodCharge", "order_method_charge", label + kSeparator + amount,
                                   &m_chargeBusy, 0ms, 0ms, false, ""});
    co_return co_await std::move(sending);
}

QCoro::Task<bool> OnlineOrdersSettingsProvider::updateCommentsRequired(bool required)
{
    const std::optional<int> methodId = currentOrderMethodId();
    if (!methodId)
        co_return false;
    // Goes through saveSwitch and not sendMethodFlag: this value is not part of
    // OrderMethodSetting, so there is no setting to load again.
    auto saving = saveSwitch({&m_commentsBusy, &m_commentsRequired, required,
                              "setting_comments_setting_updated_successfully", "updateCommentsRequired"},
                             m_repository.updateCommentsRequired(*methodId, required));
    co_return co_await std::move(saving);
}

// ---- pending payment methods ----------------------------------------------

void OnlineOrdersSettingsProvider::togglePaymentMethod(int paymentMethodId, bool ticked)
{
    // A save sends the ticks as they were at its start; ticks made while it runs would fall out of
    // step with what was sent.
    if (m_paymentSaveBusy)
        return;
    // Unticking is refused when it would leave no payment method. Unticking an id that is not
    // ticked passes, as it removes nothing.
    if (!ticked && m_selectedPaymentMethodIds.contains(paymentMethodId) && m_selectedPaymentMethodIds.size() <= 1) {
        CustomToast::showFailedCustomToast(l10n::tr("setting_at_least_one_payment_method_must_be_selected"));
        return;
    }
    QSet<int> ids = m_selectedPaymentMethodIds;
    if (ticked)
        ids.insert(paymentMethodId);
    else
        ids.remove(paymentMethodId);
    m_selectedPaymentMethodIds = std::move(ids);
    // The pending map holds just the differences from the saved ids. With 1 and 2 saved, unticking
    // 2 adds {2: off}; ticking 2 again matches the saved state and removes that entry, so nothing
    // is left to save.
    if (ticked == m_savedPaymentIds.contains(paymentMethodId))
        m_pendingPayments.remove(paymentMethodId);
    else
        m_pendingPayments.insert(paymentMethodId, ticked);
    announce();
}

QCoro::Task<bool> OnlineOrdersSettingsProvider::savePaymentMethodChanges()
{
    if (m_pendingPayments.isEmpty())
        co_return true;
    const std::optional<int> methodId = currentOrderMethodId();
    if (!methodId)
        co_return false;
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    Busy busy(this, m_paymentSaveBusy, [this] { announce(); });
    const int menuId = currentMenuId();
    const QMap<int, bool> pending = m_pendingPayments;
    // The requests are all made first and then awaited in turn below.
    std::vector<std::pair<int, QCoro::Task<bool>>> sends;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        sends.emplace_back(it.key(),
                           m_repository.updatePaymentMethodSelection(*methodId, menuId, it.key(), it.value()));
    bool allAccepted = true;
    bool anyFailed = false;
    std::exception_ptr failure;
    QList<int> acceptedIds;
    // Each task has its own try, so one failure does not keep the results of the others from being
    // counted; the first failure is kept for the log.
    for (auto &[id, task] : sends) {
        try {
            if (co_await std::move(task))
                acceptedIds.append(id);
            else
                allAccepted = false;
        } catch (...) {
            anyFailed = true;
            allAccepted = false;
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (!self)
        co_return false;
    // Each accepted change is now what the server holds, so that a later
    // untick of it is a change again even when others were refused.
    for (int id : std::as_const(acceptedIds)) {
        // From pending {2: off, 3: on} with 2 accepted and 3 refused, 2 leaves both the saved ids
        // and the pending map, and {3: on} remains for the next save to send.
        const bool tick = pending.value(id);
        m_pendingPayments.remove(id);
        if (tick)
            m_savedPaymentIds.insert(id);
        else
            m_savedPaymentIds.remove(id);
    }
    // Looked at after the accepted changes are booked, so those count even when another request
    // failed.
    if (anyFailed) {
        logFailure(QStringLiteral("savePaymentMethodChanges"), failure);
        CustomToast::showFailedCustomToast(l10n::tr("setting_something_went_wrong"));
        co_return false;
    }
    if (allAccepted) {
        m_savedPaymentIds = m_selectedPaymentMethodIds;
        CustomToast::showCustomToast(l10n::tr("setting_successfully_updated_payment_methods"));
    } else {
        CustomToast::showFailedCustomToast(l10n::tr("setting_failed_to_update_some_payment_methods"));
    }
    co_return allAccepted;
}

// ---- pending customer options ---------------------------------------------

bool OnlineOrdersSettingsProvider::customerOptionDbValue(const QString &key) const
{
    // Until the options are loaded a detail counts as required, and a toggle is compared with that
    // too.
    if (!m_customerOptions)
        return true;
    if (key == QLatin1String("f_name"))
        return m_customerOptions->firstName == 1;
    if (key == QLatin1String("l_name"))
        return m_customerOptions->lastName == 1;
    return m_customerOptions->phoneNo == 1;
}

bool OnlineOrdersSettingsProvider::customerOptionShown(const QString &key) const
{
    // An unsaved tick wins over the stored value, so the box shows what the user last chose.
    const auto pending = m_pendingCustomerOptions.constFind(key);
    return pending != m_pendingCustomerOptions.cend() ? *pending : customerOptionDbValue(key);
}

void OnlineOrdersSettingsProvider::toggleCustomerOption(const QString &key, bool ticked)
{
    // A tick back to the stored value is no change. With firstName 1, unticking "f_name" adds an
    // entry and ticking it again removes that entry, so nothing is left to save.
    if (ticked == customerOptionDbValue(key))
        m_pendingCustomerOptions.remove(key);
    else
        m_pendingCustomerOptions.insert(key, ticked);
    announce();
}

QCoro::Task<bool> OnlineOrdersSettingsProvider::saveCustomerOptionChanges()
{
    if (m_pendingCustomerOptions.isEmpty())
        co_return true;
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    Busy busy(this, m_customerOptionSaveBusy, [this] { announce(); });
    // Toggles stay possible during this save, unlike with payments, so the sent values are kept
    // apart from the live map.
    const QMap<QString, bool> pending = m_pendingCustomerOptions;
    std::vector<std::pair<QString, QCoro::Task<bool>>> sends;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        sends.emplace_back(it.key(), m_repository.updateUserOption(it.key(), it.value()));
    bool allAccepted = true;
    std::exception_ptr failure;
    QStringList acceptedKeys;
    for (auto &[key, task] : sends) {
        try {
            if (co_await std::move(task))
                acceptedKeys.append(key);
            else
                allAccepted = false;
        } catch (...) {
            allAccepted = false;
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (!self)
        co_return false;
    for (const QString &key : std::as_const(acceptedKeys)) {
        // A tick changed again during the save stays pending.
        if (m_pendingCustomerOptions.value(key) == pending.value(key))
            m_pendingCustomerOptions.remove(key);
    }
    if (failure) {
        logFailure(QStringLiteral("saveCustomerOptionChanges"), failure);
        CustomToast::showFailedCustomToast(l10n::tr("setting_something_went_wrong"));
        co_return false;
    }
    if (allAccepted) {
        // The accepted keys are no longer pending, so the display falls back to m_customerOptions,
        // which this brings up to date.
        auto reloading = fetchUserOptionDetails();
        co_await std::move(reloading);
        CustomToast::showCustomToast(l10n::tr("setting_successfully_updated_customer_options"));
    } else {
        CustomToast::showFailedCustomToast(l10n::tr("setting_failed_to_update_some_options"));
    }
    co_return allAccepted;
}

// ---- pending delivery options ---------------------------------------------

QStringList OnlineOrdersSettingsProvider::activeDeliveryOptions() const
{
    // "shop, self" gives "shop" and "self". An empty text gives one empty entry and not an empty
    // list, which toggleDeliveryOption has to allow for.
    QStringList parts = m_deliveryOptions.split(QLatin1Char(','));
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

void OnlineOrdersSettingsProvider::toggleDeliveryOption(const QString &option)
{
    if (m_deliverySaveBusy)
        return;
    QStringList entries = activeDeliveryOptions();
    if (entries.contains(option)) {
        if (entries.size() <= 1) {
            CustomToast::showFailedCustomToast(l10n::tr("setting_at_least_one_delivery_option_must_be_selected"));
            return;
        }
        entries.removeOne(option);
    } else {
        // Drops the empty entry that an empty text splits into; without this, adding "self" to it
        // would give ",self".
        entries.removeAll(QString());
        entries.append(option);
    }
    m_deliveryOptions = entries.join(QLatin1Char(','));
    announce();
}

QCoro::Task<bool> OnlineOrdersSettingsProvider::saveDeliveryOptionChanges()
{
    if (!hasUnsavedDeliveryOptionChanges())
        co_return true;
    const QPointer<OnlineOrdersSettingsProvider> self(this);
    Busy busy(this, m_deliverySaveBusy, [this] { announce(); });
    // Kept apart so that the saved value becomes exactly what was sent, whatever m_deliveryOptions
    // holds when the answer arrives.
    const QString sent = m_deliveryOptions;
    try {
        auto sending = within(m_repository.updateShopDeliveryOption(sent), 15s);
        const bool accepted = co_await std::move(sending);
        if (!self)
            co_return accepted;
        if (accepted) {
            m_savedDeliveryOptions = sent;
            CustomToast::showCustomToast(l10n::tr("setting_delivery_settings_updated_successfully"));
        } else {
            // A refusal leaves the edit in m_deliveryOptions and the saved list as it was, so the
            // user can try the same save again.
            CustomToast::showFailedCustomToast(l10n::tr("setting_failed_to_update_status_please_try_again"));
        }
        co_return accepted;
    } catch (...) {
        if (self)
            CustomToast::showFailedCustomToast(l10n::tr("setting_request_timed_out_please_try_again"));
        logFailure(QStringLiteral("saveDeliveryOptionChanges"), std::current_exception());
        co_return false;
    }
}

}   // namespace onlineordersetting
