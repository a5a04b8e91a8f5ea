#pragma once

#include "settings/online_order_setting/models/menu_type.h"
#include "settings/online_order_setting/models/online_order_setting_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace onlineordersetting {

class OnlineOrderSettingRepository;

// The one state of the online-order settings screen and its panels: the
// store-wide switches, the menus and order methods with the selection, the
// setting of the selected method on the selected menu, the payment methods
// and customer options with their pending ticks, and the delivery options.
// Outcomes are told with toasts; the screens only read and call. One
// instance for the process, so the state outlives the screen.
class OnlineOrdersSettingsProvider : public QObject {
    Q_OBJECT

public:
    // Positions of the order-method list.
    static constexpr int kTakeAway = 0;
    static constexpr int kDineIn = 1;
    static constexpr int kHomeDelivery = 2;

    explicit OnlineOrdersSettingsProvider(OnlineOrderSettingRepository &repository, QObject *parent = nullptr);

    // Loading and selection.
    QCoro::Task<> initialApiCall();
    QCoro::Task<> fetchMenuTypes();
    QCoro::Task<> fetchOrderingMethods();
    QCoro::Task<> fetchPaymentMethods();
    // The two reloads pass their failures on to the operation that runs them.
    QCoro::Task<> fetchOrderMethodStatus();
    QCoro::Task<> fetchSelectedPaymentMethods();
    QCoro::Task<> fetchCommentsRequired();
    QCoro::Task<> fetchUserOptionDetails();
    QCoro::Task<> getOnlineOrderStatus();
    // The minutes into the preference "missedOrderTime"; a failure keeps
    // what is stored (3 only while nothing is).
    QCoro::Task<> getMissedOrderTimeAPI();
    QCoro::Task<> getOrderOnlineLogin();
    QCoro::Task<> getAutoSendEmail();
    QCoro::Task<> getTipSetting();
    QCoro::Task<> updateSelectedIndex(int menuPosition);
    QCoro::Task<> updateSelectedorderingMethodsIndex(int methodPosition);
    void selectGeneralSetting();
    QStringList menus() const;
    QStringList orderTypeMenus() const;
    static QString getOrderTypeName(int methodPosition);

    // Store-wide writes.
    QCoro::Task<> setOnlineOrderStatusAPI(int status);
    QCoro::Task<> setMissedOrderTimeAPI(int minutes);
    QCoro::Task<bool> setLoginRequiredAPI(bool required);
    QCoro::Task<bool> dailyOrderSummaryEmailUpdate(bool enabled);
    QCoro::Task<bool> updateTipSetting(std::optional<bool> isEnabled, std::optional<int> tipType);

    // Writes of the selected method (on the selected menu, but the comments).
    QCoro::Task<> updateOrderMethodStatus(bool on);
    QCoro::Task<> updatePreorderStatus(bool on);
    QCoro::Task<bool> updateCustomLabel(QString label);
    QCoro::Task<bool> updateCustomNotes(QString notes);
    // A label holding the separator "****" is refused without a request.
    QCoro::Task<bool> updateOrderMethodCharge(QString label, QString amount);
    QCoro::Task<> updateEmailRestaurantNotifyStatus(bool on);
    QCoro::Task<> updateEmailNotifyCustomerStatus(bool on);
    QCoro::Task<bool> updateCommentsRequired(bool required);

    // Pending payment methods of the selected method and menu.
    void togglePaymentMethod(int paymentMethodId, bool ticked);
    bool hasUnsavedPaymentMethodChanges() const { return !m_pendingPayments.isEmpty(); }
    QCoro::Task<bool> savePaymentMethodChanges();
    // Pending customer options ("f_name", "l_name", "phone_no").
    void toggleFirstName(bool ticked) { toggleCustomerOption(QStringLiteral("f_name"), ticked); }
    void toggleLastName(bool ticked) { toggleCustomerOption(QStringLiteral("l_name"), ticked); }
    void togglePhoneNo(bool ticked) { toggleCustomerOption(QStringLiteral("phone_no"), ticked); }
    void toggleCustomerOption(const QString &key, bool ticked);
    bool firstNameEnabled() const { return customerOptionShown(QStringLiteral("f_name")); }
    bool lastNameEnabled() const { return customerOptionShown(QStringLiteral("l_name")); }
    bool phoneNoEnabled() const { return customerOptionShown(QStringLiteral("phone_no")); }
    bool hasUnsavedCustomerOptionChanges() const { return !m_pendingCustomerOptions.isEmpty(); }
    QCoro::Task<bool> saveCustomerOptionChanges();
    // Pending delivery options ("shop", "thirdparty", "self").
    void toggleDeliveryOption(const QString &option);
    QStringList activeDeliveryOptions() const;
    bool hasUnsavedDeliveryOptionChanges() const { return m_deliveryOptions != m_savedDeliveryOptions; }
    QCoro::Task<bool> saveDeliveryOptionChanges();

    // The state the panels read.
    bool onlineStatusBusy() const { return m_onlineStatusBusy; }
    bool initialLoading() const { return m_initialLoading; }
    bool methodLoading() const { return m_methodLoading > 0; }
    bool methodStatusBusy() const { return m_methodStatusBusy; }
    bool preorderBusy() const { return m_preorderBusy; }
    bool customLabelBusy() const { return m_customLabelBusy; }
    bool notesBusy() const { return m_notesBusy; }
    bool chargeBusy() const { return m_chargeBusy; }
    bool restaurantEmailBusy() const { return m_restaurantEmailBusy; }
    bool customerEmailBusy() const { return m_customerEmailBusy; }
    bool paymentSaveBusy() const { return m_paymentSaveBusy; }
    bool customerOptionSaveBusy() const { return m_customerOptionSaveBusy; }
    bool deliverySaveBusy() const { return m_deliverySaveBusy; }
    bool loginBusy() const { return m_loginBusy; }
    bool loginRequired() const { return m_loginRequired; }
    bool dailyEmailBusy() const { return m_dailyEmailBusy; }
    bool dailyEmail() const { return m_dailyEmail; }
    bool commentsBusy() const { return m_commentsBusy; }
    bool commentsRequired() const { return m_commentsRequired; }
    bool generalSettings() const { return m_generalSettings; }
    bool tipSwitchBusy() const { return m_tipSwitchBusy; }
    bool tipTypeBusy() const { return m_tipTypeBusy; }
    int tipType() const { return m_tipType; }
    bool tipsEnabled() const { return m_tipsEnabled; }
    const QString &deliveryOptions() const { return m_deliveryOptions; }
    const QString &savedDeliveryOptions() const { return m_savedDeliveryOptions; }
    const std::optional<OrderMethodSetting> &methodSetting() const { return m_methodSetting; }
    // Whether the selected method takes online orders on the selected menu.
    bool methodSwitchedOn() const { return m_methodSetting && m_methodSetting->methodStatus == 1; }
    const QList<PaymentMethod> &paymentMethods() const { return m_paymentMethods; }
    const QSet<int> &selectedPaymentMethodIds() const { return m_selectedPaymentMethodIds; }
    const QSet<int> &savedPaymentMethodIds() const { return m_savedPaymentIds; }
    const std::optional<UserOptionDetails> &customerOptions() const { return m_customerOptions; }
    const QList<MenuType> &menuTypes() const { return m_menus; }
    int selectedMenuIndex() const { return m_selectedMenuIndex; }
    const QList<OrderingMethod> &orderingMethods() const { return m_orderingMethods; }
    int selectedorderingMethodsIndex() const { return m_selectedMethodIndex; }

signals:
    void changed();

private:
    int currentMenuId() const;
    std::optional<int> currentOrderMethodId() const;
    QCoro::Task<bool> isAtLeastOneOtherOrderMethodEnabled();
    bool customerOptionDbValue(const QString &key) const;
    bool customerOptionShown(const QString &key) const;
    // One flag of the selected method's setting, with its busy flag, waits
    // and toasts; none without a selected method.
    struct FlagUpdate {
        const char *name;
        const char *flag;
        QString value;
        bool *busy;
        std::chrono::milliseconds updateLimit;
        std::chrono::milliseconds reloadLimit;
        bool successToast;
        const char *successText;
    };
    QCoro::Task<bool> sendMethodFlag(FlagUpdate update);
    struct SwitchSave {
        bool *busy;
        bool *value;
        bool wanted;
        const char *successKey;
        const char *logName;
    };
    QCoro::Task<bool> saveSwitch(SwitchSave save, QCoro::Task<bool> sending);
    template<typename Record>
    QCoro::Task<> loadSelectable(const char *name, QCoro::Task<QList<Record>> loading, QList<Record> *list,
                                 int *selection);
    void announce() { emit changed(); }

    OnlineOrderSettingRepository &m_repository;
    bool m_onlineStatusBusy = false;
    bool m_initialLoading = false;
    int m_methodLoading = 0;   // the reloads under way; the flag is set while any runs
    bool m_methodStatusBusy = false;
    bool m_preorderBusy = false;
    bool m_customLabelBusy = false;
    bool m_notesBusy = false;
    bool m_chargeBusy = false;
    bool m_restaurantEmailBusy = false;
    bool m_customerEmailBusy = false;
    bool m_paymentSaveBusy = false;
    bool m_customerOptionSaveBusy = false;
    bool m_deliverySaveBusy = false;
    bool m_loginBusy = false;
    bool m_loginRequired = false;
    bool m_dailyEmailBusy = false;
    bool m_dailyEmail = false;
    bool m_commentsBusy = false;
    bool m_commentsRequired = false;
    bool m_generalSettings = true;
    bool m_tipSwitchBusy = false;
    bool m_tipTypeBusy = false;
    int m_tipType = 0;
    bool m_tipsEnabled = false;
    QString m_deliveryOptions = QStringLiteral("shop");
    QString m_savedDeliveryOptions = QStringLiteral("shop");
    std::optional<OrderMethodSetting> m_methodSetting;
    QList<PaymentMethod> m_paymentMethods;
    QSet<int> m_selectedPaymentMethodIds;
    QSet<int> m_savedPaymentIds;
    QMap<int, bool> m_pendingPayments;
    QMap<QString, bool> m_pendingCustomerOptions;
    std::optional<UserOptionDetails> m_customerOptions;
    QList<MenuType> m_menus;
    int m_selectedMenuIndex = 0;
    QList<OrderingMethod> m_orderingMethods;
    int m_selectedMethodIndex = 0;
    // The selection each reload was asked for; a reply of an older one is dropped.
    quint64 m_selectionSerial = 0;
};

}   // namespace onlineordersetting
