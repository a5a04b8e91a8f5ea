// What the owner changes on the customer display's settings screen reaches
// the display: the screen, the module's own settings holder and feeder as its
// setup wires them, the messages the host would carry, and the display
// window's state and welcome screen fed with them.

#include "cfd/cfd_settings/cfd_settings_screen.h"
#include "cfd/cfd_settings/cfd_text_field.h"
#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/cfd_settings/toggle_row.h"
#include "cfd/cfd_setup.h"
#include "cfd/fake_channels.h"
#include "cfd/feed_holders.h"
#include "cfd/providers/customer_display_provider.h"
#include "cfd/services/customer_display_service.h"
#include "cfd/views/screens/idle_screen.h"
#include "core/di/service_registry.h"
#include "core/image/image_picker_service.h"
#include "core/local_db/local_store.h"
#include "core/platform/method_channel.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_variant.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/controls/toggle_switch.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Drives the settings screen with clicks and checks that the customer display's state and welcome
// screen follow. The module is wired once over fake channels, and the settings are put back before
// each row. A row then builds a new Display, feeds it the calls recorded on the display channel,
// confirms that the change is not visible yet, makes it on the screen and polls until it shows.
// The recording in m_channels lasts the whole run, while m_delivered marks how far the current
// Display has read it.
const cfd::CfdLinks kLinks{QStringLiteral("https://order.example/"), QStringLiteral("https://review.example/")};

// The display window: its state and its welcome screen, redrawn at each
// change as the window's shell does.
struct Display {
    Display() : welcome(state, kLinks)
    {
        welcome.resize(1280, 800);
        // The welcome screen is the connection's context object, so the connection ends with it,
        // before state is destroyed.
        QObject::connect(&state, &cfd::CustomerDisplayProvider::changed, &welcome, [this] { welcome.refresh(); });
    }
    // Declared before welcome, whose constructor takes it: members are built in this order and
    // destroyed in reverse.
    cfd::CustomerDisplayProvider state;
    cfd::IdleScreen welcome;
};

// What the owner does on the screen, and what the customer then sees.
struct Change {
    const char *name;
    std::function<void(cfd::CfdSettingsScreen &)> make;
    // Must hold before the change is made; otherwise a row could pass without the change having
    // reached the display.
    std::function<bool(const Display &)> seenBefore;
    std::function<bool(const Display &)> seenAfter;
};

// Clicks the switch, which inverts it rather than setting a value. The rows that use it therefore
// rely on init() having left their switch on.
void flip(cfd::CfdSettingsScreen &screen, const char *row)
{
    auto *toggle = screen.findChild<cfd::ToggleRow *>(QString::fromLatin1(row));
    // A failed check returns from this helper alone, so the test function has to ask afterwards
    // whether it failed.
    QVERIFY2(toggle, row);
    QTest::mouseClick(toggle->toggle(), Qt::LeftButton);
}

// Types into the field and presses the save button found inside the named section. The caller must
// pass a field from that same section, since the button is looked up by section and not from the
// field.
void save(cfd::CfdSettingsScreen &screen, const char *section, QLineEdit *field, const QString &text)
{
    field->setText(text);
    auto *card = screen.findChild<QWidget *>(QString::fromLatin1(section));
    QVERIFY2(card, section);
    QTest::mouseClick(card->findChild<QPushButton *>(QStringLiteral("cfd_save")), Qt::LeftButton);
}

// These three values differ from the ones init() writes, so seenBefore can hold: the offer, for
// instance, goes from "Today 10% OFF" to "Two coffees for one".
const QString kName = QStringLiteral("Cafe Nord");
const QString kOffer = QStringLiteral("Two coffees for one");
const QString kOrderLink = QStringLiteral("https://order.cafe-nord.test/");

// Builds the list anew at each call. The data function uses it for row names and the test picks an
// entry by index, so the order must be the same every time.
QList<Change> changes()
{
    return {
        {"watermark switched off", [](cfd::CfdSettingsScreen &s) { flip(s, "cfd_show_tablorix_branding"); },
         [](const Display &d) { return d.welcome.showsCornerBadge(); },
         [](const Display &d) { return !d.welcome.showsCornerBadge(); }},
        {"offer banner switched off", [](cfd::CfdSettingsScreen &s) { flip(s, "cfd_show_todays_offer_banner"); },
         [](const Display &d) { return !d.welcome.offerStrip().isEmpty(); },
         [](const Display &d) { return d.welcome.offerStrip().isEmpty(); }},
        {"offer text saved",
         [](cfd::CfdSettingsScreen &s) { save(s, "cfd_idle_welcome_screen", s.offerField(), kOffer); },
         [](const Display &d) { return d.welcome.offerStrip() != kOffer; },
         [](const Display &d) { return d.welcome.offerStrip() == kOffer; }},
        {"restaurant name saved", [](cfd::CfdSettingsScreen &s) { save(s, "cfd_branding", s.nameField(), kName); },
         [](const Display &d) { return !d.welcome.welcomeText().contains(kName); },
         [](const Display &d) { return d.welcome.welcomeText().contains(kName); }},
        {"order-online link saved",
         [](cfd::CfdSettingsScreen &s) { save(s, "cfd_idle_welcome_screen", s.orderOnlineField(), kOrderLink); },
         [](const Display &d) { return d.welcome.qrData() != kOrderLink; },
         [](const Display &d) { return d.welcome.qrData() == kOrderLink; }},
        {"customer name hidden", [](cfd::CfdSettingsScreen &s) { flip(s, "cfd_show_customer_name_on_success"); },
         [](const Display &d) { return d.state.showCustomerName(); },
         [](const Display &d) { return !d.state.showCustomerName(); }},
        {"display switched off", [](cfd::CfdSettingsScreen &s) { flip(s, "cfd_enable_customer_display"); },
         [](const Display &d) { return d.state.enabled(); }, [](const Display &d) { return !d.state.enabled(); }},
        {"cart-only mode chosen",
         [](cfd::CfdSettingsScreen &s) {
             // The mode cards are found by an object name that ends in the enum's integer value.
             auto *card = s.findChild<QWidget *>(QStringLiteral("displayMode%1").arg(int(shop::DisplayMode::cartOnly)));
             QVERIFY(card);
             QTest::mouseClick(card, Qt::LeftButton);
         },
         [](const Display &d) { return d.state.displayMode() != QLatin1String("cart_only"); },
         [](const Display &d) { return d.state.displayMode() == QLatin1String("cart_only"); }},
    };
}

}   // namespace

class TstDisplayFollowsSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void changeReachesTheDisplay_data();
    void changeReachesTheDisplay();

private:
    // Hands the display what the counter sent since the last call, as the
    // host does.
    void deliver(Display &display);

    // Holds the files of the run; as the first member it is destroyed last.
    QTemporaryDir m_dir;
    QWidget m_window;
    cfdtest::FakeChannels m_channels;
    std::unique_ptr<ImagePickerService> m_picker;
    // Index of the first call on the display channel that the current Display has not been given.
    qsizetype m_delivered = 0;
};

void TstDisplayFollowsSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    m_window.resize(1280, 800);
    m_window.show();
    CustomToast::setHost(&m_window);
    QVERIFY(prepareCustomerDisplay(m_dir.path(), &m_channels));
    m_picker = std::make_unique<ImagePickerService>();

    // The holders go into the registry before the module's setup and start, and the host reports
    // its connection only after that, when a handler is there to answer with success.
    registerFeedHolders(getIt());
    cfd::setup();
    cfd::start();
    QVERIFY(m_channels.tellConnected(true).isSuccess());
}

// The controller lives in the registry for the whole run, so a row's change would carry over to
// the next one. The values written here are the starting point that the seenBefore checks expect.
void TstDisplayFollowsSettings::init()
{
    // Each row starts from a fresh record.
    cfd::CfdSettingsController &settings = getIt().get<cfd::CfdSettingsController>();
    // Needed after the row that switches the display off; otherwise the setter is skipped.
    if (!settings.enabled())
        settings.setEnabled(true);
    settings.setDisplayMode(shop::DisplayMode::fullMarketing);
    settings.setShowTablorixBranding(true);
    settings.setShowOfferBanner(true);
    settings.setShowCustomerName(true);
    settings.setRestaurantName(QStringLiteral("Tablorix Cafe"));
    settings.setOfferBannerText(QStringLiteral("Today 10% OFF"));
    settings.setOrderOnlineQrUrl(kLinks.orderOnline);
    CustomToast::closeAll();
}

// Replays the recorded calls from m_delivered onward. With five calls recorded and m_delivered at
// 3, calls 3 and 4 are handled and the mark moves to 5, so a second call straight away does
// nothing. The index counts calls on this one channel, and the recording must not be cleared
// between calls.
void TstDisplayFollowsSettings::deliver(Display &display)
{
    const QList<cfdtest::FakeChannels::Call> sent = m_channels.callsOn(QStringLiteral("pos/customer_display"));
    for (qsizetype i = m_delivered; i < sent.size(); ++i)
        display.state.handleCall(sent[i].call.method, jsonutil::fromVariant(sent[i].call.arguments));
    m_delivered = sent.size();
}

void TstDisplayFollowsSettings::changeReachesTheDisplay_data()
{
    // The table carries just the index; the test looks the entry up again in changes().
    QTest::addColumn<int>("row");
    const QList<Change> all = changes();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].name) << i;
}

void TstDisplayFollowsSettings::changeReachesTheDisplay()
{
    QFETCH(int, row);
    const Change change = changes().at(row);
    // A display that has just come up gets the whole state.
    Display display;
    // The new Display starts from the beginning of the recording, earlier rows included. The
    // resync then appends the current state, which is handled last and so overrides what the old
    // calls left behind.
    m_delivered = 0;
    deliver(display);
    getIt().get<cfd::CustomerDisplayService>().resyncDisplay();
    deliver(display);
    QVERIFY2(change.seenBefore(display), "the display shows the change before it is made");

    cfd::CfdSettingsScreen screen(getIt().get<cfd::CfdSettingsController>(), *m_picker, &m_window);
    screen.resize(m_window.size());
    screen.show();
    change.make(screen);
    // The checks inside flip, save and the mode lambda leave only those functions; without this
    // test the row would go on to wait for a change that was never made.
    if (QTest::currentTestFailed())
        return;
    // The comma expression delivers again at every poll, so messages sent later, once the event
    // loop has run, still reach the display.
    QTRY_VERIFY2((deliver(display), change.seenAfter(display)), "the display does not show the change");
}

QTEST_MAIN(TstDisplayFollowsSettings)
#include "tst_display_follows_settings.moc"
