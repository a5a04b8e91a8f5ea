#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <any>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

class QWidget;
namespace orders {
struct ActiveOrderModel;
}
namespace menu {
struct MenuItemModel;
struct MenuDealModel;
}   // namespace menu

// What one module opens or asks of another, keyed by an id, and the ordered
// steps that several modules contribute to one phase (a login's downloads,
// the data sync, the ordering screen's start). Each module's setup provides
// its entries; the rest of the program asks whether an id is offered and
// calls it. An id that no built module provides is marked "not built" by the
// composition root, so nothing is left out silently.
namespace nav {

// Every entry with its call signature (the signature may hold commas, so it
// is the macro's variadic tail). Screens return a new widget that the
// caller places (on the navigator, or inside itself for the embedded pages);
// actions show their own dialog or do their work.
#define TABLORIX_NAV_ENTRIES(X)                                                                                        \
    /* screens */                                                                                                      \
    X(LandingPage, QWidget *())                                                                                        \
    X(WelcomeDashboard, QWidget *())                                                                                   \
    X(AdminDashboard, QWidget *())                                                                                     \
    X(OrderingScreen, QWidget *())                                                                                     \
    X(CashierLogin, QWidget *())                                                                                       \
    X(MobileOnboarding, QWidget *())                                                                                   \
    X(RestaurantOnboarding, QWidget *())                                                                               \
    X(PartnerRestaurantList, QWidget *())                                                                              \
    X(SupportTicket, QWidget *())                                                                                      \
    X(LanguageSelection, QWidget *()) /* the back-office form */                                                       \
    X(LanguageSelectionAfterDemo, QWidget *())                                                                         \
    X(OnlineOrders, QWidget *())           /* inside the ordering workspace */                                         \
    X(OnlineOrdersStandalone, QWidget *()) /* with its own bar and drawer */                                           \
    X(TableReservations, QWidget *())      /* the reservation list, with its own bar */                                \
    X(PrinterSettings, QWidget *())                                                                                    \
    X(PrinterCustomization, QWidget *())                                                                               \
    X(LabelPrinterDesign, QWidget *())                                                                                 \
    X(RealTimeOfferHome, QWidget *())                                                                                  \
    X(WeightScaleSettings, QWidget *())                                                                                \
    X(Customization, QWidget *(bool reduced))                                                                          \
    X(Reports, QWidget *())                                                                                            \
    /* the report screens the reports hub opens */                                                                     \
    X(TotalSalesReport, QWidget *())                                                                                   \
    X(SalesByItemReport, QWidget *())                                                                                  \
    X(SalesByVariantReport, QWidget *())                                                                               \
    X(SalesByCategoryReport, QWidget *())                                                                              \
    X(SalesByTopSellingReport, QWidget *())                                                                            \
    X(SalesByPosUserReport, QWidget *())                                                                               \
    X(SalesByIngredientsReport, QWidget *())                                                                           \
    X(WeightedAverageTransactionReport, QWidget *())                                                                   \
    X(SalesBySessionReport, QWidget *())                                                                               \
    X(ComparisonReport, QWidget *())                                                                                   \
    X(ComparisonProductReport, QWidget *())                                                                            \
    X(CustomerListReport, QWidget *())                                                                                 \
    X(CustomerListByRevenueReport, QWidget *())                                                                        \
    X(DailyClosingReport, QWidget *())                                                                                 \
    X(PosEndDayReport, QWidget *())                                                                                    \
    X(TodaySalesReport, QWidget *())                                                                                   \
    X(ExpenseTransReport, QWidget *())                                                                                 \
    X(RefundDetailsReport, QWidget *())                                                                                \
    X(VoidOrderReport, QWidget *())                                                                                    \
    X(DiscountOrderReport, QWidget *())                                                                                \
    X(RazorpayPayoutReport, QWidget *())                                                                               \
    X(TaxSummaryReport, QWidget *())                                                                                   \
    X(FiscalReport, QWidget *())                                                                                       \
    X(TableReservationReport, QWidget *())                                                                             \
    X(SearchCustomerReport, QWidget *()) /* opened from the online-order desk */                                       \
    X(Expenses, QWidget *())                                                                                           \
    X(EndDay, QWidget *())                                                                                             \
    X(PosNetworkSettings, QWidget *())                                                                                 \
    X(ManageMenu, QWidget *())                                                                                         \
    /* the item form; `closed` is called once, true when the item was saved */                                         \
    X(AddMenuItem, QWidget *(std::function<void(bool saved)> closed))                                                  \
    X(EditMenuItem, QWidget *(qint64 itemId, std::function<void(bool saved)> closed))                                  \
    X(ItemOptions, QWidget *(qint64 itemId)) /* an item's variants, choice groups and extras */                        \
    X(AiMenuUpload, QWidget *(bool replacesSampleMenu, bool hasExistingMenu))                                          \
    X(OnboardingMenuUploadStep, QWidget *(std::function<void()> onFinish, std::function<void()> onBack))               \
    X(OnboardingQuestions, QWidget *())                                                                                \
    X(AdditionalMenu, QWidget *())                                                                                     \
    X(TaxSettings, QWidget *())                                                                                        \
    X(Settings, QWidget *())                                                                                           \
    X(CfdSettings, QWidget *()) /* the customer display's settings */                                                  \
    X(AddressCustomizationSettings, QWidget *())                                                                       \
    X(GroupDiscount, QWidget *())                                                                                      \
    X(ItemCodeSettings, QWidget *())                                                                                   \
    X(VoidReasons, QWidget *())                                                                                        \
    X(UserPermissions, QWidget *())                                                                                    \
    X(OrderSettings, QWidget *()) /* order types and service charges */                                                \
    X(PaymentMethodSettings, QWidget *())                                                                              \
    X(OrderingWidgetSettings, QWidget *()) /* the web ordering page's embed code */                                    \
    X(WidgetSettings, QWidget *())         /* the web ordering page's look */                                          \
    X(ManualDeliveryChargeSettings, QWidget *())                                                                       \
    X(ChangePasswordSettings, QWidget *())                                                                             \
    X(KdsTerminalSettings, QWidget *())                                                                                \
    X(MealSlotSettings, QWidget *())                                                                                   \
    X(OnlineOrderNotificationSettings, QWidget *())                                                                    \
    X(OnlineOrderPayoutSettings, QWidget *())                                                                          \
    X(OnlineOrderSettings, QWidget *())                                                                                \
    X(DeliveryIntegrationSettings, QWidget *()) /* the courier integrations */                                         \
    X(MarketingMaterials, QWidget *())                                                                                 \
    X(AiGlintfold, QWidget *())                                                                                        \
    X(DownloadQrCode, QWidget *())                                                                                     \
    X(ManageTables, QWidget *())                                                                                       \
    X(ManageStaff, QWidget *())                                                                                        \
    X(ItemDeals, QWidget *())                                                                                          \
    X(ManageDeliveryZone, QWidget *())                                                                                 \
    X(SalesDashboard, QWidget *())                                                                                     \
    X(CustomerManagement, QWidget *())                                                                                 \
    X(CreditManagement, QWidget *())                                                                                   \
    X(AddCreditCustomer, QWidget *()) /* the credit customer form, to add a customer */                                \
    X(RestaurantProfile, QWidget *())                                                                                  \
    X(VideoTutorial, QWidget *())                                                                                      \
    X(Coupons, QWidget *())                                                                                            \
    X(RestaurantRefer, QWidget *())                                                                                    \
    X(ReferAndEarn, QWidget *())                                                                                       \
    X(Whatsapp, QWidget *())                                                                                           \
    X(BioLink, QWidget *())                                                                                            \
    /* pages and parts embedded in another module's screen */                                                          \
    X(LanguagePickerButton, QWidget *(QWidget * parent))                                                               \
    X(OrdersBoardPage, QWidget *(QWidget * parent))                                                                    \
    X(TableMapPage, QWidget *(QWidget * parent))                                                                       \
    X(OrderingBanner, QWidget *(QWidget * parent))                                                                     \
    X(CartActionButtons, QWidget *(bool narrow, QWidget *parent))                                                      \
    X(SeatStrip, QWidget *(QWidget * parent))                                                                          \
    /* dialogs */                                                                                                      \
    X(ClearCartDialog, void(QWidget * parent))                                                                         \
    X(OpenBalanceDialog, void(QWidget * parent))                                                                       \
    X(OpenSettleScreen, void(const orders::ActiveOrderModel &order, bool isPlacedOrder))                               \
    X(OpenSplitBill, void(const orders::ActiveOrderModel &order))                                                      \
    X(OpenPlaceOrderDialog, void(QWidget * parent, bool hold))                                                         \
    X(OpenQuickSettleDialog, void(QWidget * parent, bool compact))                                                     \
    X(SyncDialog, void(QWidget * parent))                                                                              \
    X(SyncOrderDialog, void(QWidget * parent))                                                                         \
    X(LogOutDialog, void(QWidget * parent, const QString &logoutType))                                                 \
    X(AskQuantity, QCoro::Task<std::optional<int>>(QWidget * parent, int current))                                     \
    X(AskNote, QCoro::Task<std::optional<QString>>(QWidget * parent, QString current))                                 \
    X(OpenCustomerPopup, void())                                                                                       \
    X(OpenWeightDialog,                                                                                                \
      void(const menu::MenuItemModel &item, std::function<void(double amount, double weight, double unitPrice)> done)) \
    X(OpenAddOn, void(const menu::MenuItemModel &item, bool variants, bool preferences, bool extras))                  \
    X(OpenOpenPrice, void(const QString &itemName, double price, std::function<void(double price)> done))              \
    X(OpenDeal, void(const menu::MenuDealModel &deal))                                                                 \
    X(OpenPartnerForgotPassword, void(const QString &email))                                                           \
    X(ThemeAndFontSettings, void())                                                                                    \
    X(VideoHelp, void(const QString &key))                                                                             \
    /* the login holder's screens (the holder includes no widget) */                                                   \
    X(ShowLoginLoading, void())                                                                                        \
    X(CloseLoginLoading, void())                                                                                       \
    X(OpenRestaurantLoginOptions, void())                                                                              \
    X(OpenStartApp, void())                                                                                            \
    X(OpenLanguageSelectionAfterDemo, void())                                                                          \
    /* the ordering workspace */                                                                                       \
    X(OpenOrders, void())                                                                                              \
    X(OpenOnlineOrders, void())                                                                                        \
    X(ShowMenuTab, void())                                                                                             \
    X(ShowTablesTab, void())                                                                                           \
    X(OpenTableMap, void(bool narrow))                                                                                 \
    X(RefreshOrderDetails, void())                                                                                     \
    X(ScanAndAddToCart, void())                                                                                        \
    X(AddBarcodeToCart, void(QWidget * context, const QString &code))                                                  \
    X(ClearCart, void())                                                                                               \
    X(ResetCart, void())                                                                                               \
    X(ResetSelectedTable, void())                                                                                      \
    X(ExitApp, void())                                                                                                 \
    /* questions answered by another module */                                                                         \
    X(IsOnlineMode, bool())                                                                                            \
    X(ActiveOrderCount, int())                                                                                         \
    X(NewOnlineOrderCount, int())                                                                                      \
    X(ScaleReadingKg, std::optional<double>())                                                                         \
    X(SelectedTable, std::pair<QString, int>())                                                                        \
    /* before the table map opens a table: false to stay on the open one */                                            \
    X(MayOpenTable, QCoro::Task<bool>(QWidget * context, const QString &tableNo))                                      \
    X(HasActiveOrdersForUser, bool(const QString &shopId, const QString &userId))                                      \
    X(PartnerIsLoggingIn, bool())                                                                                      \
    /* work done by another module */                                                                                  \
    X(ConnectPushChannels, void(const QString &shopId))                                                                \
    X(DisconnectPushChannels, void())                                                                                  \
    X(ReconnectPushChannels, void())                                                                                   \
    X(LoadPrintFonts, QCoro::Task<>())                                                                                 \
    /* tells the kitchen display and the discount exclusions that the menu changed */                                  \
    X(AnnounceMenuChange, void())                                                                                      \
    /* prints the cart's lines as an estimate; true only when it came out */                                           \
    X(PrintEstimate, QCoro::Task<bool>())                                                                              \
    X(ReloadPrinters, void())                                                                                          \
    X(LoadDriverStaff, void())                                                                                         \
    X(SyncCustomers, void())                                                                                           \
    X(UpdateDeviceStatus, QCoro::Task<>(int status))                                                                   \
    X(PartnerLogin, QCoro::Task<bool>(const QString &email, const QString &password))                                  \
    X(AdminForgotPassword, QCoro::Task<bool>(const QString &userId, const QString &email, const QString &shopName))

enum class Id {
#define TABLORIX_NAV_ID(name, ...) name,
    TABLORIX_NAV_ENTRIES(TABLORIX_NAV_ID)
#undef TABLORIX_NAV_ID
};

#define TABLORIX_NAV_COUNT(name, ...) +1
inline constexpr int kIdCount = 0 TABLORIX_NAV_ENTRIES(TABLORIX_NAV_COUNT);
#undef TABLORIX_NAV_COUNT

template<Id id>
struct Signature;
#define TABLORIX_NAV_SIGNATURE(name, ...)                                                                              \
    template<>                                                                                                         \
    struct Signature<Id::name> {                                                                                       \
        using type = __VA_ARGS__;                                                                                      \
    };
TABLORIX_NAV_ENTRIES(TABLORIX_NAV_SIGNATURE)
#undef TABLORIX_NAV_SIGNATURE

template<Id id>
using Function = std::function<typename Signature<id>::type>;

// "LandingPage" for Id::LandingPage.
QString idName(Id id);
QList<Id> allIds();

// The phases whose steps several modules contribute.
enum class Phase {
    RestaurantLogin,   // after the restaurant preferences are written
    UserLogin,         // admin and staff logins, after the user's preferences
    DemoLogin,
    DataSync,
    OrderingStart,   // the ordering screen's first display
    LogOut,          // what a log-out checks or clears beyond the login state
};
QString phaseName(Phase phase);
QList<Phase> allPhases();

// What a step of a phase is started with; each phase fills what it knows.
struct StepInput {
    QString shopId;
    QString userId;
    QString userName;
    // The device details of a user login, as JSON text.
    QByteArray deviceDetails;
    // The screen that started the phase, where a step shows something.
    QPointer<QWidget> caller;
};

// How one step ended. Most steps report their own failures (toasts, logs)
// and only say whether they succeeded; one that passes a failure on gives
// its text.
struct StepResult {
    bool succeeded = true;
    std::optional<QString> passedOnFailure;

    static StepResult success() { return {}; }
    static StepResult failure(std::optional<QString> passedOn = std::nullopt) { return {false, std::move(passedOn)}; }
};

struct Step {
    // The step's number in its phase, as the phase's description counts them.
    int number = 0;
    QString name;
    std::function<QCoro::Task<StepResult>(StepInput)> run;
    // The number of a step that must have ended before this one starts; 0: none.
    int waitsFor = 0;
    // A failure of this step fails the whole phase (a login that cannot go on).
    bool required = false;
};

struct StepOutcome {
    int number = 0;
    QString name;
    StepResult result;
};

// A registration that cannot be served: an id provided twice, a step number
// used twice, an entry called that is not offered.
class RegistryError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Registry {
public:
    Registry() = default;
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    // ---- screens and actions ----
    // Throws when the id is already provided or marked not built.
    template<Id id>
    void provide(Function<id> entry)
    {
        if (!entry)
            throw RegistryError("an empty entry for " + idName(id).toStdString());
        claim(id);
        m_entries[index(id)] = std::move(entry);
    }

    bool offers(Id id) const { return m_entries[index(id)].has_value(); }

    // The entry, or an empty function when it is not offered.
    template<Id id>
    Function<id> get() const
    {
        const std::any &slot = m_entries[index(id)];
        if (!slot.has_value())
            return {};
        return std::any_cast<const Function<id> &>(slot);
    }

    // Calls an offered entry; throws RegistryError when it is not offered.
    template<Id id, typename... Args>
    decltype(auto) call(Args &&...args) const
    {
        const std::any &slot = m_entries[index(id)];
        if (!slot.has_value())
            throw RegistryError(idName(id).toStdString() + " is not offered");
        return std::any_cast<const Function<id> &>(slot)(std::forward<Args>(args)...);
    }

    // Calls the entry when it is offered; does nothing otherwise. For the
    // actions whose absence changes nothing the user was offered.
    template<Id id, typename... Args>
    void callIfOffered(Args &&...args) const
    {
        if (offers(id))
            call<id>(std::forward<Args>(args)...);
    }

    // ---- steps ----
    // Throws when the phase already has a step (or a not-built step) with
    // that number.
    void addStep(Phase phase, Step step);
    // The provided steps, by number.
    QList<Step> steps(Phase phase) const;

    // ---- what is not built yet ----
    // `owner`: what will provide it, for the start's log line.
    void markNotBuilt(Id id, const QString &owner);
    void markStepNotBuilt(Phase phase, int number, const QString &name, const QString &owner);
    // What a built module would do but cannot reach through an id or a step
    // (it logs and skips it where it is asked for); named for the log line.
    void markNotBuilt(const QString &what, const QString &owner);
    bool isNotBuilt(Id id) const;
    struct NotBuilt {
        QString what;   // an id's name, or "phase step number name"
        QString owner;
    };
    QList<NotBuilt> notBuilt() const;
    // Step numbers of a phase, provided or not built, in order.
    QList<int> stepNumbers(Phase phase) const;
    // Ids neither provided nor marked not built: a setup forgot them.
    QList<Id> unaccounted() const;
    // One line naming what is not built, for the start's log.
    QString notBuiltSummary() const;

    // Tests: forget everything.
    void clear();

private:
    static int index(Id id) { return static_cast<int>(id); }
    void claim(Id id);

    std::array<std::any, kIdCount> m_entries;
    std::array<QString, kIdCount> m_notBuiltOwner;
    struct PhaseSteps {
        QList<Step> steps;
        QList<std::pair<int, NotBuilt>> notBuilt;
    };
    std::array<PhaseSteps, 6> m_phases;
    QList<NotBuilt> m_otherNotBuilt;
};

// The process-wide registry, filled by the modules' setups at start.
Registry &registry();

// Runs the steps together, each waiting only for the one it names, and ends
// when all have ended; a step that throws counts as failed with its error's
// text. The outcomes are in step order.
QCoro::Task<QList<StepOutcome>> runSteps(QList<Step> steps, StepInput input);
// The steps of a phase of the process-wide registry.
QCoro::Task<QList<StepOutcome>> runPhase(Phase phase, StepInput input = {});

// The failed outcomes' "number name" texts.
QStringList failedSteps(const QList<StepOutcome> &outcomes);

}   // namespace nav
