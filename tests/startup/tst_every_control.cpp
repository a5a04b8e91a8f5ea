// Every entry of the registry is asked for by some part of the program other
// than the one that provides it, and the screens each kind of user opens come
// up from the control that user presses: the cards of the back-office home and
// of the settings hub, the entries of the ordering screen's drawer, the
// counter's and the waiter's buttons, the table map's and the banners'
// buttons, the partner's and the new restaurant's way in. Run after a demo login against the back end's stand-in on
// 127.0.0.1; the sources are read from the checkout.
#include "demo_session.h"
#include "admin_module/admin_dashboard/view/widgets/admin_dashboard_options.h"
#include "admin_module/admin_dashboard/view/widgets/custom_admin_card_widget.h"
#include "ordering_module/cart/cart_provider.h"
#include "settings/view/setting_screen.h"
#include "shared/drawer/common_drawer.h"
#include "shared/language/language_card.h"
#include "shared/language/language_selection_screen.h"
#include "shared/language/screens_follow_language.h"
#include "localization/language_provider.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/navigation/app_registry.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

using nav::Id;

// ---- who asks for each entry ----

struct Source {
    QString path;   // relative to app/
    QString text;
};

// Reads the program's .cpp and .h files under app/ into memory, so that the search for each entry
// need not open them again. A file that cannot be opened is left out, and a missing folder gives
// an empty list, which the caller checks for.
QList<Source> appSources()
{
    QList<Source> sources;
    const QString root = QStringLiteral(TABLORIX_SOURCE_DIR "/app/");
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The root ends in a slash, so cutting it off leaves paths such as
        // "startup/not_built.cpp", the form in which the caller names the files it leaves out.
        sources.append({file.fileName().mid(root.size()), QString::fromUtf8(file.readAll())});
    }
    return sources;
}

// The entries that nothing but their own module's setup asks for, and why
// no control does.
const QHash<QString, QString> &notAskedForElsewhere()
{
    // Only the names are looked up; the reasons are there for the reader. A name must leave this
    // list once some other source asks for it, as everyEntryIsAskedForElsewhere fails on such an
    // entry too.
    static const QHash<QString, QString> reasons{
        {QStringLiteral("OpenBalanceDialog"),
         QStringLiteral("the ordering screen's start opens it when no cash session is open; the end of day's own "
                        "change button opens the same dialog to correct the amount")},
    };
    return reasons;
}

// ---- what a press shows ----

// A class name as the meta-object gives it, with or without its namespace.
bool sameClass(const QString &shownClass, const QString &expected)
{
    // "settings::SettingScreen" matches "SettingScreen". The "::" is part of the comparison, so a
    // longer name that merely ends the same way does not match.
    return shownClass == expected || shownClass.endsWith(QStringLiteral("::") + expected);
}

// The class and object names of the widgets shown while it lives.
class ShownClasses : public QObject {
public:
    // A leading "#" asks for an object name, anything else for a class. A bare "#", which
    // identity() gives for a plain screen without an object name, matches nothing, so such a
    // screen cannot pass by accident.
    bool contains(const QString &expected) const
    {
        if (expected.startsWith(u'#'))
            return expected.size() > 1 && names.contains(expected.mid(1));
        return std::any_of(classes.cbegin(), classes.cend(),
                           [&expected](const QString &shownClass) { return sameClass(shownClass, expected); });
    }

    // A filter on the application sees the events of the widgets in all windows, so dialogs are
    // noticed as well as screens in the host. What was shown before this object existed is not in
    // its lists.
    ShownClasses() { qApp->installEventFilter(this); }
    ~ShownClasses() override { qApp->removeEventFilter(this); }
    QSet<QString> classes;
    QStringList names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Children get a show event of their own when their parent appears, so a screen is seen
        // even when it comes up inside another widget.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            classes.insert(QString::fromLatin1(watched->metaObject()->className()));
            if (!watched->objectName().isEmpty())
                names.append(watched->objectName());
        }
        // False lets the event go on to its widget: this only watches.
        return false;
    }
};

// What a row expects to see: the class of the screen the registry opens for
// an entry (made after the press, then dropped), or a dialog's class; "#"
// and an object name for a screen whose class is a plain widget.
using Expected = std::function<QString()>;

// Names a screen the way ShownClasses looks for it. A screen that is directly a QWidget or QFrame
// has no telling class, so its object name stands in. The screen was made for its name alone and
// is dropped here, so the caller must not use it again.
QString identity(QWidget *screen)
{
    const QMetaObject *meta = screen->metaObject();
    const bool plain = meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject;
    QString name = plain ? QStringLiteral("#") + screen->objectName() : QString::fromLatin1(meta->className());
    screen->hide();
    screen->deleteLater();
    return name;
}

template<Id id>
Expected screenOf()
{
    // The registry is asked when the closure runs, not when the row is built, so listing the rows
    // makes no screens. What is expected is whatever the registry provides for the entry at that
    // time.
    return [] { return identity(nav::registry().call<id>()); };
}

Expected customizationScreen()
{
    // This entry takes an argument, which the argument-free call in screenOf cannot pass.
    return [] { return identity(nav::registry().call<Id::Customization>(false)); };
}

// The closure keeps the pointer and not the text, so the name must be a literal or something else
// that lives as long as the row.
Expected dialog(const char *className)
{
    return [className] { return QString::fromLatin1(className); };
}

// Looks through the widgets of all windows, since a dialog is a window of its own and not below
// the host. Hidden ones are passed over; nullptr if there is none.
QWidget *shownNamed(const QString &name)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The same search by type. It returns the first visible match, so a screen left over from an
// earlier step could be taken for the new one; restoreAfterRow clears them away between rows.
template<typename T>
T *shown()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *found = qobject_cast<T *>(widget); found && widget->isVisible())
            return found;
    }
    return nullptr;
}

// Takes a null target and reports it as a failure, so callers can hand on the result of a search
// unchecked. QVERIFY2 leaves only this function: a caller that goes on to use what the press
// opened has to ask currentTestFailed() itself.
void click(QWidget *target)
{
    QVERIFY2(target, "the control is not there");
    QVERIFY2(target->isVisible() && target->isEnabled(),
             qPrintable(target->objectName() + QStringLiteral(" cannot be pressed")));
    // A button is pressed through its own click(), whatever lies over it or wherever it is
    // scrolled to. Other widgets need a mouse click, sent to their centre.
    if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->click();
    else
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

// ---- where the controls are ----

AdminDashboardOptions *backOfficeHome()
{
    // Pushes a new home at each call, built under the login flags of that moment. The events are
    // then processed so that its cards are up when they are looked for.
    navigatorKey().push(nav::registry().call<Id::AdminDashboard>());
    QCoreApplication::processEvents();
    return shown<AdminDashboardOptions>();
}

// Kept apart from opening the home, so that a row can go to the home first and press only once the
// watching has begun.
void pressCardOn(AdminDashboardOptions *home, const QString &key)
{
    QVERIFY2(home, "the back-office home shows no cards");
    CustomAdminCardWidget *card = home->card(key);
    QVERIFY2(card, qPrintable(key + QStringLiteral(" is not on the back-office home")));
    click(card->tapTarget());
}

void pressHomeCard(const QString &key)
{
    pressCardOn(backOfficeHome(), key);
}

// Gets to the hub as the administrator does, through the home's settings card.
settings::SettingScreen *settingsHub()
{
    pressHomeCard(QStringLiteral("settings"));
    // The press fails inside its helpers, which only return from themselves; without this check
    // the search would go on after a failed press.
    if (QTest::currentTestFailed())
        return nullptr;
    QCoreApplication::processEvents();
    return shown<settings::SettingScreen>();
}

// The hub's card with this title: a frame named "settingCard" that holds it.
QWidget *hubCard(settings::SettingScreen *hub, const QString &key)
{
    // Translated through the same key as the program's own title, so the card is found in whatever
    // language is current.
    const QString title = l10n::tr(key);
    for (QWidget *card : hub->findChildren<QWidget *>(QStringLiteral("settingCard"))) {
        for (const QLabel *label : card->findChildren<QLabel *>()) {
            if (label->text() == title)
                return card;
        }
    }
    return nullptr;
}

// The login a row is made as: the administrator, a staff member at the
// counter, or the demo.
enum class User { Admin, Staff, Demo };

// Two flags make three users: the staff member is the one with neither set. Screens have to be
// opened after this call, as they are built for the user of that moment.
void logInAs(User user)
{
    QCoro::waitFor(AppPref::setIsAdminLogin(user == User::Admin));
    QCoro::waitFor(AppPref::setIsDemoMode(user == User::Demo));
}

// Opens a new ordering screen for the user and presses its drawer button. The result is null if no
// drawer came up, which the callers check.
CommonDrawer *openDrawer(User user)
{
    logInAs(user);
    navigatorKey().push(nav::registry().call<Id::OrderingScreen>());
    QCoreApplication::processEvents();
    QWidget *screen = navigatorKey().current();
    // Without a screen or a button, null goes to click(), which turns it into a failure of the
    // test.
    click(screen ? screen->findChild<QAbstractButton *>(QStringLiteral("drawerButton")) : nullptr);
    return shown<CommonDrawer>();
}

void addAnItem()
{
    // A cart that already holds something is left as it is, so calling this twice does not add a
    // second item.
    CartProvider &cart = getIt().get<CartProvider>();
    if (cart.hasAnyCartContent())
        return;
    for (const menu::MenuItemModel &item : getIt().get<menu::MenuProvider>().allItems()) {
        // An item without customization can go into the cart directly, with no choices to be made
        // first.
        if (item.itemWithoutAnyCustomization()) {
            cart.addToCart(item);
            return;
        }
    }
}

void pressDrawerEntry(User user, const QString &key, bool printerChild)
{
    // Clearing asks first only when there is something to clear.
    if (key == QLatin1String("order_detail_clear_cart"))
        addAnItem();
    CommonDrawer *drawer = openDrawer(user);
    QVERIFY2(drawer, "the drawer did not open");
    // The printer group's children are visible only after the group itself has been pressed, and
    // click() refuses a hidden control.
    if (printerChild)
        click(drawer->entry(QStringLiteral("order_detail_printer_setting")));
    click(drawer->entry(key));
}

// The ordering screen with one plain item in the cart, as the counter has it
// before its buttons are pressed.
QWidget *orderingWithAnItem(User user)
{
    // The user and the item are set before the screen is made, so it opens with the cart already
    // filled.
    logInAs(user);
    addAnItem();
    navigatorKey().push(nav::registry().call<Id::OrderingScreen>());
    QCoreApplication::processEvents();
    return navigatorKey().current();
}

void pressOn(QWidget *where, const QString &name)
{
    click(where ? where->findChild<QAbstractButton *>(name) : nullptr);
}

// The back office's banner over the ordering menu, made after the login
// flags that choose which banner it is.
QWidget *bannerPage(bool sampleMenu)
{
    // With the administrator logged in, the sample-menu flag decides which banner appears: the one
    // offering to add the real menu, or the promotion whose button leads to the onboarding
    // questions. Those questions are marked as not yet answered for that reason.
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    QCoro::waitFor(AppPref::setIsDummyData(sampleMenu));
    QCoro::waitFor(AppPref::setQuestionCompleted(false));
    auto *page = new QWidget;
    (new QVBoxLayout(page))->addWidget(nav::registry().call<Id::OrderingBanner>(page));
    navigatorKey().push(page);
    return page;
}

// Two presses in a row: the banner's button brings up the chooser, then one of its cards is
// pressed. The chooser must be visible by the time the first press returns, as the second looks
// for it straight away.
void pressOnChooser(const QString &card)
{
    pressOn(bannerPage(true), QStringLiteral("addRealMenuButton"));
    if (QTest::currentTestFailed())
        return;
    pressOn(shownNamed(QStringLiteral("addRealMenuDialog")), card);
}

// ---- the rows ----

struct Row {
    QString name;               // who presses what
    std::function<void()> go;   // to where the control is, before anything is watched
    // Runs with the watch already on. It may not return until the dialog it opened has been
    // closed, if that dialog waits in a loop of its own.
    std::function<void()> press;
    // Asked after the press has been set going. The answer is compared with what ShownClasses has
    // collected.
    Expected opens;
    // Once there: why the control is left out on purpose, or nothing.
    std::function<QString()> leftOut = [] { return QString(); };
};

struct Card {
    // Finds the card and also ends the row's name, which everyShownControlHasARow puts together
    // from the keys on the screen. It must therefore be the card's own key to the letter.
    const char *key;
    Expected opens;
    // When the card is left out on purpose in the demo's set-up: why.
    const char *onlyWhen = nullptr;
};

// Every card of the back-office home and what it opens.
QList<Card> homeCards()
{
    // A card without a third value must be on the home, and its absence fails the row. With a
    // third value, the absence skips the row and gives that text as the reason.
    return {
        {"start_order", screenOf<Id::OrderingScreen>()},
        {"online_order_online_order", screenOf<Id::OnlineOrdersStandalone>(),
         "shown in place of the start-order card to a restaurant that takes online orders only"},
        {"manage_menu", screenOf<Id::ManageMenu>()},
        {"additional_menu", screenOf<Id::AdditionalMenu>()},
        {"tax_settings", screenOf<Id::TaxSettings>()},
        {"settings", screenOf<Id::Settings>()},
        {"ai_glintfold", screenOf<Id::AiGlintfold>()},
        {"downlode_qr_download_qr_code", screenOf<Id::DownloadQrCode>()},
        {"manage_tables", screenOf<Id::ManageTables>()},
        {"manage_staff", screenOf<Id::ManageStaff>()},
        {"kds_category_mapper", dialog("RedirectAdminDialog")},
        {"item_deals", screenOf<Id::ItemDeals>()},
        {"manage_delivery_zone", screenOf<Id::ManageDeliveryZone>()},
        {"printer_setting_printer_settings", screenOf<Id::PrinterSettings>()},
        {"dashboard", screenOf<Id::SalesDashboard>()},
        {"manage_expenses", screenOf<Id::Expenses>()},
        {"reports", screenOf<Id::Reports>()},
        {"customer_management", screenOf<Id::CustomerManagement>()},
        {"credit_management", screenOf<Id::CreditManagement>()},
        {"restaurant_profile", screenOf<Id::RestaurantProfile>()},
        {"Languages", screenOf<Id::LanguageSelection>(), "a phone's card; the desktop has the language picker"},
        {"video_tutorial", screenOf<Id::VideoTutorial>()},
        {"happy_hour", screenOf<Id::RealTimeOfferHome>()},
        {"coupon_codes", screenOf<Id::Coupons>()},
        {"restaurant_refer_restaurant_referral", screenOf<Id::RestaurantRefer>()},
        {"refer_and_earn_title", screenOf<Id::ReferAndEarn>()},
        {"WhatsApp Automation", screenOf<Id::Whatsapp>()},
        {"bio_link", screenOf<Id::BioLink>()},
        {"logout", dialog("LogOutDialog")},
    };
}

// Every card of the settings hub and what it opens.
QList<Card> hubCards()
{
    // The keys are translation keys too: hubCard() finds a card by its translated title, not by an
    // object name.
    return {
        {"setting_address_customization", screenOf<Id::AddressCustomizationSettings>()},
        {"setting_pos_order_settings", screenOf<Id::OrderSettings>()},
        {"setting_change_password", screenOf<Id::ChangePasswordSettings>()},
        {"setting_kds_terminal_settings", screenOf<Id::KdsTerminalSettings>()},
        {"setting_payment_methods", screenOf<Id::PaymentMethodSettings>()},
        {"setting_online_order_notificatin_settings", screenOf<Id::OnlineOrderNotificationSettings>()},
        {"setting_user_permissions", screenOf<Id::UserPermissions>()},
        {"setting_item_code", screenOf<Id::ItemCodeSettings>()},
        {"setting_non_discountable_items_categories", screenOf<Id::GroupDiscount>()},
        {"setting_online_order_settings", screenOf<Id::OnlineOrderSettings>()},
        {"setting_meal_slot_settings", screenOf<Id::MealSlotSettings>()},
        {"setting_delivery_integration", screenOf<Id::DeliveryIntegrationSettings>()},
        {"setting_ordering_widget", screenOf<Id::OrderingWidgetSettings>()},
        {"setting_widget_setting", screenOf<Id::WidgetSettings>()},
        {"setting_marketing_material", screenOf<Id::MarketingMaterials>()},
        {"setting_add_reason", screenOf<Id::VoidReasons>()},
        {"setting_manual_delivery_charge", screenOf<Id::ManualDeliveryChargeSettings>()},
        {"cfd_customer_display_settings", screenOf<Id::CfdSettings>()},
        {"setting_online_order_payout_setting", screenOf<Id::OnlineOrderPayoutSettings>(),
         "offered to a restaurant whose currency is \"Rs.\" only"},
    };
}

// Every entry of the ordering screen's drawer and what it opens; the printer
// group's own children are opened through it.
struct DrawerEntry {
    const char *key;
    Expected opens;
    // True for the entries inside the printer group, which pressDrawerEntry opens first.
    bool printerChild = false;
};

QList<DrawerEntry> drawerEntries()
{
    // One list for the administrator and the cashier. rows() leaves the home entry out for the
    // cashier, and the demo gets only a home row of its own.
    return {
        {"order_detail_home", screenOf<Id::AdminDashboard>()},
        {"order_detail_clear_cart", dialog("ClearCartDialog")},
        {"printer_setting_add_printer", screenOf<Id::PrinterSettings>(), true},
        {"printer_setting_customize_your_printer", screenOf<Id::PrinterCustomization>(), true},
        {"printer_setting_label_printer_design", screenOf<Id::LabelPrinterDesign>(), true},
        {"weight_scale_setting", screenOf<Id::WeightScaleSettings>()},
        {"order_detail_customization", customizationScreen()},
        {"order_detail_sync_data", dialog("SyncDialog")},
        {"order_detail_sync_orders", dialog("SyncOrderDialog")},
        {"order_detail_font_seting", dialog("ThemeAndFontSettingsScreen")},
        {"order_detail_reports", screenOf<Id::Reports>()},
        {"order_detail_expense", screenOf<Id::Expenses>()},
        {"order_detail_end_day", screenOf<Id::EndDay>()},
        {"order_detail_need_help", screenOf<Id::SupportTicket>()},
        {"Languages", screenOf<Id::LanguageSelection>()},
        {"order_detail_local_server", screenOf<Id::PosNetworkSettings>()},
        {"order_detail_logout", dialog("LogOutDialog")},
    };
}

// Drawer entries that open nothing: work done in place.
const QStringList kDrawerWorkEntries{QStringLiteral("order_detail_printer_setting"),
                                     QStringLiteral("order_detail_sync_customer_data"), QStringLiteral("version")};

// Part of the row names. rows() and everyShownControlHasARow both take it from here, so that the
// names they build agree.
QString userName(User user)
{
    switch (user) {
    case User::Admin:
        return QStringLiteral("administrator");
    case User::Staff:
        return QStringLiteral("cashier");
    case User::Demo:
        return QStringLiteral("demo");
    }
    return {};
}

// Builds the whole table anew at each call. The data function stores only an index and the test
// calls this again to look it up, so the order and the number of rows must not depend on the
// login, the cart or anything else that changes during the run.
QList<Row> rows()
{
    QList<Row> all;
    for (const Card &card : homeCards()) {
        const QString key = QString::fromLatin1(card.key);
        // For a card without a reason the pointer is null, which gives an empty string: the sign
        // that the card must be there.
        const QString onlyWhen = QString::fromLatin1(card.onlyWhen);
        all.append({QStringLiteral("administrator: back-office home card ") + key,
                    [] {
                        // The user is set first, as the home is built for whoever is logged in at
                        // that moment.
                        logInAs(User::Admin);
                        backOfficeHome();
                    },
                    [key] { pressCardOn(shown<AdminDashboardOptions>(), key); }, card.opens,
                    [key, onlyWhen] {
                        auto *home = shown<AdminDashboardOptions>();
                        // The reason is given only if the home is up and the card is not on it. If
                        // the home itself is missing the answer is empty, so the row goes on to
                        // the press and fails there instead of being skipped.
                        return home && !home->card(key) ? onlyWhen : QString();
                    }});
    }
    for (const Card &card : hubCards()) {
        const QString key = QString::fromLatin1(card.key);
        const QString onlyWhen = QString::fromLatin1(card.onlyWhen);
        all.append({QStringLiteral("administrator: settings hub card ") + key,
                    [] {
                        logInAs(User::Admin);
                        settingsHub();
                    },
                    [key] {
                        // The hub was opened in the step before, so it is searched for again here
                        // and its absence reported on its own.
                        auto *hub = shown<settings::SettingScreen>();
                        QVERIFY2(hub, "the settings hub did not open");
                        click(hubCard(hub, key));
                    },
                    card.opens,
                    [key, onlyWhen] {
                        auto *hub = shown<settings::SettingScreen>();
                        // The same rule as on the home: skipped only if the hub is up, the card is
                        // not among those shown and a reason is listed.
                        return hub && !hub->shownCards().contains(key) ? onlyWhen : QString();
                    }});
    }
    for (User user : {User::Admin, User::Staff}) {
        for (const DrawerEntry &entry : drawerEntries()) {
            const QString key = QString::fromLatin1(entry.key);
            // The home is the administrator's; a staff member has none.
            if (user == User::Staff && key == QLatin1String("order_detail_home"))
                continue;
            const bool child = entry.printerChild;
            // Nothing to do beforehand, as pressDrawerEntry opens the ordering screen and its
            // drawer itself. That screen is then seen by the watch too, beside what the entry
            // opens.
            all.append({userName(user) + QStringLiteral(": drawer entry ") + key, [] {},
                        [user, key, child] { pressDrawerEntry(user, key, child); }, entry.opens});
        }
    }
    // The same entry leads the demo user to the welcome screen and the administrator to the back
    // office.
    all.append({QStringLiteral("demo: drawer entry order_detail_home"), [] {},
                [] { pressDrawerEntry(User::Demo, QStringLiteral("order_detail_home"), false); },
                screenOf<Id::WelcomeDashboard>()});

    // The counter's and the waiter's buttons over a cart with one item.
    const auto cartButton = [](User user, const char *button) {
        return [user, button] { pressOn(orderingWithAnItem(user), QString::fromLatin1(button)); };
    };
    // dialog() only hands its text on, so it serves for "#" names as well: here the table map is
    // recognised by its object name.
    all.append({QStringLiteral("waiter: cart's dine in"), [] {},
                [] { pressOn(orderingWithAnItem(User::Staff), QStringLiteral("method_2")); }, dialog("#tableMap")});
    all.append({QStringLiteral("waiter: cart's place order"), [] {}, cartButton(User::Staff, "menu_screen_place_order"),
                dialog("PlaceOrderDialog")});
    all.append({QStringLiteral("waiter: cart's hold order"), [] {}, cartButton(User::Staff, "menu_screen_hold_order"),
                dialog("PlaceOrderDialog")});
    // With the payment method asked on quick settle; without, it settles in cash at once.
    all.append({QStringLiteral("cashier: cart's quick settle"),
                [] { QCoro::waitFor(AppPref::setIsPaymentMethodQuickSettle(true)); },
                cartButton(User::Staff, "menu_screen_quick_settle"), dialog("QuickSettleDialog")});
    all.append({QStringLiteral("cashier: cart's settle and print"), [] {},
                cartButton(User::Staff, "menu_screen_settle_print_bill"), dialog("SettleScreen")});
    all.append({QStringLiteral("cashier: ordering bar's user button"), [] {},
                [] { pressOn(orderingWithAnItem(User::Staff), QStringLiteral("userProfileButton")); },
                screenOf<Id::CashierLogin>()});
    all.append({QStringLiteral("cashier: ordering bar's printer button"), [] {},
                [] { pressOn(orderingWithAnItem(User::Staff), QStringLiteral("printerSettingsButton")); },
                screenOf<Id::PrinterSettings>()});
    all.append({QStringLiteral("administrator: ordering bar's home button"), [] {},
                [] { pressOn(orderingWithAnItem(User::Admin), QStringLiteral("homeButton")); },
                screenOf<Id::AdminDashboard>()});

    // The table map's way to the reservations.
    all.append({QStringLiteral("table map's reservations"), [] { nav::registry().call<Id::OpenTableMap>(false); },
                [] { pressOn(navigatorKey().current(), QStringLiteral("reservations")); },
                dialog("#reservationScreen")});
    // The banners over the back office's ordering menu. While the sample menu
    // is there, either way of adding the real one first asks to clear it.
    all.append({QStringLiteral("administrator: sample-menu banner's add the real menu"), [] {},
                [] { pressOn(bannerPage(true), QStringLiteral("addRealMenuButton")); }, dialog("#addRealMenuDialog")});
    all.append({QStringLiteral("administrator: sample-menu chooser's upload"), [] {},
                [] { pressOnChooser(QStringLiteral("uploadMenuCard")); }, dialog("#clearDummyDataDialog")});
    all.append({QStringLiteral("administrator: sample-menu chooser's type it in"), [] {},
                [] { pressOnChooser(QStringLiteral("manualMenuCard")); }, dialog("#clearDummyDataDialog")});
    all.append({QStringLiteral("administrator: promotion banner's start taking orders"), [] {},
                [] { pressOn(bannerPage(false), QStringLiteral("startTakingOrdersButton")); },
                dialog("#onboardingQuestionsScreen")});
    all.append({QStringLiteral("ordering screen's back asks to exit"), [] {},
                [] {
                    // The back press is Escape, sent to the ordering screen that was just pushed.
                    navigatorKey().push(nav::registry().call<Id::OrderingScreen>());
                    QTest::keyClick(navigatorKey().current(), Qt::Key_Escape);
                },
                dialog("#exitConfirmationDialog")});

    // The ways in before anyone is signed in.
    all.append({QStringLiteral("new restaurant: welcome screen's get started"),
                [] { navigatorKey().push(nav::registry().call<Id::WelcomeDashboard>()); },
                [] { pressOn(navigatorKey().current(), QStringLiteral("getStartedButton")); },
                screenOf<Id::RestaurantOnboarding>()});
    return all;
}

}   // namespace

// One demo login serves all the tests, as it is slow to set up. Each test that opens screens
// therefore takes restoreAfterRow() first, which puts the flags, the cart and the windows back
// when it ends, however it ends.
class TestEveryControl : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyEntryIsAskedForElsewhere();
    void everyShownControlHasARow();
    void controlOpensItsScreen_data();
    void controlOpensItsScreen();
    void hiddenForThatUser_data();
    void hiddenForThatUser();
    void partnerSignsInToTheirRestaurants();
    void languageReachesTheScreensUnderIt_data();
    void languageReachesTheScreensUnderIt();

private:
    void closeEverythingNew(const QList<QPointer<QWidget>> &before);
    // The login's flags, the cart and the screens as they were, after a row.
    QScopeGuard<std::function<void()>> restoreAfterRow();

    // Holds the preferences and the local store of the run. Members are destroyed in reverse
    // order, so the folder goes last, after the session and the host.
    QTemporaryDir m_dir;
    DemoSession m_session;
    // The window in which the navigator stacks its screens. It can be a plain member because
    // QTEST_MAIN creates the application before the test object.
    QStackedWidget m_host;
};

void TestEveryControl::initTestCase()
{
    // A failure inside marks this function as failed even though only the helper returns, and the
    // test functions are then not run.
    startDemoSession(m_session, m_dir, m_host);
    // With an empty list nothing but the host and the toasts is kept, so whatever windows the
    // login left open are closed.
    closeEverythingNew({});
}

void TestEveryControl::cleanupTestCase()
{
    closeEverythingNew({});
    navigatorKey().pushAndRemoveAll(new QWidget);
    // Lets pending preference writes finish while the temporary folder still exists.
    QCoro::waitFor(AppPref::flush());
}

// Closes the visible windows that are not in the given list, leaving the host and the toasts
// alone. It goes round three times with the events processed in between, because closing one
// window can uncover or bring up another.
void TestEveryControl::closeEverythingNew(const QList<QPointer<QWidget>> &before)
{
    for (int round = 0; round < 3; ++round) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // The list holds guarded pointers: an entry whose window has been destroyed turns null
            // and cannot match a new window that happens to get the same address.
            if (window == &m_host || !window->isVisible() || before.contains(window) || window->inherits("CustomToast"))
                continue;
            // Rejecting also ends a dialog's own waiting loop, and the code that opened it gets
            // the answer of a user who cancelled.
            if (auto *shownDialog = qobject_cast<QDialog *>(window))
                shownDialog->reject();
            else
                window->close();
        }
        QCoreApplication::processEvents();
    }
}

// Notes the state now and returns a guard that puts it back at the end of the caller's scope, also
// when a QVERIFY or QSKIP leaves early. The caller has to keep the guard in a variable; a
// discarded one would restore at once.
QScopeGuard<std::function<void()>> TestEveryControl::restoreAfterRow()
{
    const bool admin = AppPref::getIsAdminLogin();
    const std::optional<bool> demo = AppPref::getIsDemoMode();
    const bool userLogin = AppPref::getIsUserLogin();
    const bool askPayment = AppPref::getIsPaymentMethodQuickSettle();
    const bool sampleMenu = AppPref::getIsDummyData();
    const bool questionsDone = AppPref::getQuestionCompleted();
    // The setter needs a method, so if none was selected the restored one is take-away. In the
    // same way a demo flag that was never set comes back as false.
    const orders::OrderMethod method =
        getIt().get<CartProvider>().selectedMethod().value_or(orders::OrderMethod::TakeAway);
    QList<QPointer<QWidget>> before;
    for (QWidget *window : QApplication::topLevelWidgets())
        before.append(window);
    return qScopeGuard(
        std::function<void()>([this, admin, demo, userLogin, askPayment, sampleMenu, questionsDone, method, before] {
            // What the row opened goes first, and only then are the cart and the flags put back,
            // so no window or stacked screen of the row is still up while they change.
            closeEverythingNew(before);
            navigatorKey().pushAndRemoveAll(new QWidget);
            getIt().get<CartProvider>().clearCart();
            QCoro::waitFor(getIt().get<CartProvider>().setSelectedMethod(method));
            QCoro::waitFor(AppPref::setIsAdminLogin(admin));
            QCoro::waitFor(AppPref::setIsDemoMode(demo.value_or(false)));
            QCoro::waitFor(AppPref::setIsUserLogin(userLogin));
            QCoro::waitFor(AppPref::setIsPaymentMethodQuickSettle(askPayment));
            QCoro::waitFor(AppPref::setIsDummyData(sampleMenu));
            QCoro::waitFor(AppPref::setQuestionCompleted(questionsDone));
            // processEvents does not carry out deleteLater. This does it now, so that the next
            // row's search through all widgets does not come upon the screens of this one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }));
}

// Searches the text of the sources for each entry's name. A file that provides the entry does not
// count as asking for it, so an entry passes only if another file names it or if
// notAskedForElsewhere() lists it, but not both.
void TestEveryControl::everyEntryIsAskedForElsewhere()
{
    const QList<Source> sources = appSources();
    // With no more than one file the search has looked in the wrong place, and the entries would
    // all be reported as unasked.
    QVERIFY2(sources.size() > 1, "the program's sources are not there");
    QStringList unasked;
    QStringList stale;
    for (Id id : nav::allIds()) {
        const QString name = nav::idName(id);
        // The word boundaries keep names apart that contain one another: looking for Id::Settings
        // finds nav::Id::Settings, but not Id::OrderSettings.
        const QRegularExpression use(QStringLiteral("\\bId::%1\\b").arg(name));
        // Takes provide<Id::Reports> as well as provide<nav::Id::Reports>, with or without blanks
        // inside the brackets.
        const QRegularExpression provided(QStringLiteral("provide<\\s*(nav::)?Id::%1\\s*>").arg(name));
        bool asked = false;
        for (const Source &source : sources) {
            // The registry names every entry; the setups provide them.
            if (source.path == QLatin1String("shared/navigation/app_registry.h")
                || source.path == QLatin1String("startup/not_built.cpp") || source.text.contains(provided))
                continue;
            if (source.text.contains(use)) {
                asked = true;
                break;
            }
        }
        const bool listed = notAskedForElsewhere().contains(name);
        if (!asked && !listed)
            unasked.append(name);
        // Keeps the list of exceptions honest: an entry that has since found a user must be taken
        // off it.
        if (asked && listed)
            stale.append(name);
    }
    QVERIFY2(unasked.isEmpty(), qPrintable(QStringLiteral("nothing outside their setups asks for: ")
                                           + unasked.join(QStringLiteral(", "))));
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("listed as asked for by nothing, but now asked for: ")
                                         + stale.join(QStringLiteral(", "))));
}

// The other direction of controlOpensItsScreen: it starts from the cards and entries on the screen
// and looks for a row for each. A control added to the program without a row fails here, by name.
void TestEveryControl::everyShownControlHasARow()
{
    QStringList withoutRow;
    QStringList rowNames;
    for (const Row &row : rows())
        rowNames.append(row.name);
    // Prefix and key together must give exactly a name from rows(). Keys in the work list are
    // passed over, as they open nothing and have no row.
    const auto check = [&](const QString &prefix, const QStringList &keys, const QStringList &work = {}) {
        for (const QString &key : keys) {
            if (!work.contains(key) && !rowNames.contains(prefix + key))
                withoutRow.append(prefix + key);
        }
    };
    {
        // The guard lives in this block only, so the administrator's home and hub are gone before
        // the drawers are opened.
        const auto restore = restoreAfterRow();
        logInAs(User::Admin);
        AdminDashboardOptions *home = backOfficeHome();
        QVERIFY(home);
        check(QStringLiteral("administrator: back-office home card "), home->cardKeys());
        settings::SettingScreen *hub = settingsHub();
        QVERIFY(hub);
        check(QStringLiteral("administrator: settings hub card "), hub->shownCards());
    }
    for (User user : {User::Admin, User::Staff}) {
        const auto restore = restoreAfterRow();
        getIt().get<CartProvider>().clearCart();
        CommonDrawer *drawer = openDrawer(user);
        QVERIFY(drawer);
        QStringList keys = drawer->entryKeys();
        // The printer entries become visible only now, so they are gathered separately and added
        // to the keys read before the press.
        click(drawer->entry(QStringLiteral("order_detail_printer_setting")));
        for (QAbstractButton *child : drawer->findChildren<QAbstractButton *>()) {
            if (child->objectName().startsWith(QLatin1String("printer_setting_")) && child->isVisible()
                && child->objectName() != QLatin1String("printer_setting_cash_drawer_setting"))
                keys.append(child->objectName());
        }
        // The staff member's drawer is checked against the cashier rows, so an entry shown there
        // needs a row of its own even if the administrator has one for it.
        check(userName(user) + QStringLiteral(": drawer entry "), keys, kDrawerWorkEntries);
    }
    QVERIFY2(withoutRow.isEmpty(),
             qPrintable(QStringLiteral("shown, but no row presses it: ") + withoutRow.join(QStringLiteral("\n"))));
}

void TestEveryControl::controlOpensItsScreen_data()
{
    // The test data holds the row's index, since a Row is made of functions. The row's name
    // becomes the name of the data row, so a single one can be run by it.
    QTest::addColumn<int>("row");
    const QList<Row> all = rows();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(qPrintable(all[i].name)) << i;
}

// Goes to the control, starts watching, presses, and waits until what was expected has been shown
// or the time is up. What was shown on the way to the control does not count, because the watcher
// is made only after go() has run.
void TestEveryControl::controlOpensItsScreen()
{
    QFETCH(int, row);
    // A copy, because the list it comes from is gone at the end of this statement.
    const Row entry = rows().at(row);
    const auto restore = restoreAfterRow();
    navigatorKey().pushAndRemoveAll(new QWidget);
    entry.go();
    // A failure in go() has returned only from the helper that found it, so it is asked for here.
    if (QTest::currentTestFailed())
        return;
    QCoreApplication::processEvents();
    // An empty reason is a control that must be there.
    if (const QString why = entry.leftOut(); !why.isEmpty())
        QSKIP(qPrintable(why));

    // Pressed from the event loop and watched from a timer, so that a dialog
    // that waits in a loop of its own is seen, and closed, while it waits.
    ShownClasses seen;
    // The windows that are open before the press, which are to stay when the rest is closed.
    QList<QPointer<QWidget>> before;
    for (QWidget *window : QApplication::topLevelWidgets())
        before.append(window);
    // Two separate facts: pressed says that the press has returned, opened that the expected
    // widget was shown. With a dialog that waits in its own loop, the second comes before the
    // first.
    bool pressed = false;
    bool opened = false;
    QString expected;
    // Counts the turns of 20 ms. After 250 of them, about 5 s, the row is given up on, which
    // leaves room within the 15 s allowed below for the windows to close.
    int turns = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        // Asked once and then kept, as each answer from screenOf builds a whole screen just to
        // read its name.
        if (expected.isEmpty())
            expected = entry.opens();
        opened = seen.contains(expected);
        // Seen, or given up on: what the press opened goes, so that a dialog
        // waiting in its own loop lets the press end.
        if (opened || ++turns > 250 || QTest::currentTestFailed()) {
            // Stopped before the closing, which processes events and could otherwise let this
            // timer fire again in the middle of it.
            watch.stop();
            closeEverythingNew(before);
        }
    });
    watch.start(20);
    QTimer::singleShot(0, this, [&] {
        entry.press();
        // Also reached when the press has failed, since a QVERIFY inside it returns only from the
        // press. The wait below then ends without running into its limit.
        pressed = true;
    });
    // Waits for both, as the press and the timer use this function's variables by reference:
    // neither may still be running when it returns.
    QTRY_VERIFY_WITH_TIMEOUT(pressed && !watch.isActive(), 15000);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(opened, qPrintable(expected + QStringLiteral(" did not open; shown: ")
                                + QStringList(seen.classes.values()).join(u' ')));
}

// The control is a drawer key where inDrawer is true, and otherwise the object name of a button on
// the ordering screen.
void TestEveryControl::hiddenForThatUser_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("inDrawer");
    // The back office is the administrator's: a staff member at the counter
    // gets no way home from the drawer or the bar, and the demo no log-out.
    QTest::newRow("cashier: drawer has no home") << int(User::Staff) << "order_detail_home" << true;
    QTest::newRow("cashier: ordering bar has no home button") << int(User::Staff) << "homeButton" << false;
    QTest::newRow("demo: drawer has no log-out") << int(User::Demo) << "order_detail_logout" << true;
}

void TestEveryControl::hiddenForThatUser()
{
    QFETCH(int, user);
    QFETCH(QString, control);
    QFETCH(bool, inDrawer);
    const auto restore = restoreAfterRow();
    if (inDrawer) {
        CommonDrawer *drawer = openDrawer(User(user));
        QVERIFY(drawer);
        QVERIFY2(!drawer->entryKeys().contains(control), qPrintable(control + QStringLiteral(" is offered")));
    } else {
        QWidget *screen = orderingWithAnItem(User(user));
        QVERIFY(screen);
        QAbstractButton *button = screen->findChild<QAbstractButton *>(control);
        // A button that was never made and one that is there but hidden both count as not offered.
        QVERIFY2(!button || !button->isVisible(), qPrintable(control + QStringLiteral(" is offered")));
    }
}

// The partner's way in: the login form's partner side, the partner's
// account on the stand-in, and the list of the partner's restaurants.
void TestEveryControl::partnerSignsInToTheirRestaurants()
{
    const auto restore = restoreAfterRow();
    const nlohmann::ordered_json &account = m_session.seed["partner"]["accounts"][0];
    navigatorKey().push(nav::registry().call<Id::WelcomeDashboard>());
    QCoreApplication::processEvents();
    QWidget *login = nullptr;
    // The welcome screen's cards share one object name, so the login card is told by its
    // translated label. If none has it, login stays null and the click reports it.
    for (QWidget *card : navigatorKey().current()->findChildren<QWidget *>(QStringLiteral("dashboardOptionCard"))) {
        for (const QLabel *label : card->findChildren<QLabel *>()) {
            if (label->text() == l10n::tr("login"))
                login = card;
        }
    }
    click(login);
    QTRY_VERIFY(shownNamed(QStringLiteral("restaurantLoginForm")));
    QWidget *form = shownNamed(QStringLiteral("restaurantLoginForm"));
    // The form's partner side is chosen before the fields are looked up and filled.
    click(form->findChild<QAbstractButton *>(QStringLiteral("partnerSegment")));
    // The named widget is a frame around the input, so the line edit is looked for inside it.
    auto *email = form->findChild<QWidget *>(QStringLiteral("emailField"))->findChild<QLineEdit *>();
    auto *password = form->findChild<QWidget *>(QStringLiteral("passwordField"))->findChild<QLineEdit *>();
    QVERIFY(email && password);
    email->setText(QString::fromStdString(account["email"].get<std::string>()));
    password->setText(QString::fromStdString(account["password"].get<std::string>()));
    // Made just before the login is sent, so only what comes up because of it is counted.
    ShownClasses seen;
    click(form->findChild<QWidget *>(QStringLiteral("loginButton")));
    QTRY_VERIFY_WITH_TIMEOUT(seen.classes.contains(QStringLiteral("PartnerRestaurantListScreen")), 10000);
}

// German chosen from the drawer: once back from the language screen, the
// screen the drawer was opened on reads German. The back-office cards open
// both screens alone, as here.
void TestEveryControl::languageReachesTheScreensUnderIt_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("screenClass");
    QTest::addColumn<QString>("drawerButton");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    // The key names the text that must turn German. On this screen it is also looked for in the
    // tool tip of the named button; the row below names no button, so only the labels are read.
    QTest::newRow("cashier: ordering screen") << int(User::Staff) << "OrderingScreen"
                                              << "drawerButton"
                                              << "newOrderButton"
                                              << "order_detail_new_order";
    QTest::newRow("administrator: online orders") << int(User::Admin) << "OnlineOrderScreen"
                                                  << "deskDrawerButton"
                                                  << ""
                                                  << "online_order_online_order";
}

void TestEveryControl::languageReachesTheScreensUnderIt()
{
    QFETCH(int, user);
    QFETCH(QString, screenClass);
    QFETCH(QString, drawerButton);
    QFETCH(QString, control);
    QFETCH(QString, key);
    const auto restore = restoreAfterRow();
    auto &language = getIt().get<LanguageProvider>();
    // As the program's start wires its root.
    static const bool followed = [&language] {
        // The static makes this run once in the whole program, though the function runs for each
        // data row. A second call would wire the same navigator twice.
        l10n::followLanguageOnScreens(language, navigatorKey());
        return true;
    }();
    Q_UNUSED(followed);
    // Read before the language changes, to check later that this text has gone from the screen.
    const QString english = l10n::tr(key);
    // Declared after the restore guard and therefore run before it: the language is English again
    // by the time the screens and flags are put back, also if a check fails halfway.
    const auto backToEnglish = qScopeGuard([&language] {
        QCoro::waitFor(language.changeLanguage(l10n::Locale{QStringLiteral("en"), QStringLiteral("US")}));
        QTRY_COMPARE(l10n::AppLocalizations::current()->locale().languageCode, QStringLiteral("en"));
    });

    logInAs(User(user));
    if (screenClass == QLatin1String("OrderingScreen"))
        chrome::openAlone<Id::OrderingScreen>();
    else
        chrome::openAlone<Id::OnlineOrdersStandalone>();
    QCoreApplication::processEvents();
    // A guarded pointer, which turns null when the screen is destroyed. That is how the test
    // notices below that the screen under the language list has been replaced.
    QPointer<QWidget> before = navigatorKey().current();
    QVERIFY(before && sameClass(QString::fromLatin1(before->metaObject()->className()), screenClass));
    click(before->findChild<QAbstractButton *>(drawerButton));
    CommonDrawer *drawer = shown<CommonDrawer>();
    QVERIFY(drawer);
    click(drawer->entry(QStringLiteral("Languages")));
    // The cast gives null for any other screen, so this waits until the language list is on top of
    // the stack.
    QTRY_VERIFY(qobject_cast<LanguageSelectionScreen *>(navigatorKey().current()));
    auto *languages = qobject_cast<LanguageSelectionScreen *>(navigatorKey().current());
    LanguageCard *german = nullptr;
    for (LanguageCard *card : languages->visibleCards())
        if (card->text() == QLatin1String("German - Deutsch"))
            german = card;
    QVERIFY(german);
    click(german);
    // The old ordering or order screen has to be gone while the language list still lies over it.
    QTRY_VERIFY_WITH_TIMEOUT(before.isNull(), 10000);
    // If both languages had the same word for this key, the checks below could not tell whether
    // the screen had changed.
    QVERIFY(l10n::tr(key) != english);

    QVERIFY(navigatorKey().pop());
    // A new screen, of the same class as the one the drawer was opened on.
    QWidget *after = navigatorKey().current();
    QVERIFY(after && sameClass(QString::fromLatin1(after->metaObject()->className()), screenClass));
    QStringList texts;
    if (!control.isEmpty())
        texts << after->findChild<QWidget *>(control)->toolTip();
    for (const QLabel *label : after->findChildren<QLabel *>())
        texts << label->text();
    // On failure the message lists the texts found, so the language the screen was built in can be
    // read from it.
    QVERIFY2(texts.contains(l10n::tr(key)), qPrintable(texts.join(u'|')));
    // The German text alone is not enough: a label or tool tip still reading the English one would
    // mean that part of the screen was left behind.
    QVERIFY(!texts.contains(english));
}

QTEST_MAIN(TestEveryControl)
#include "tst_every_control.moc"
