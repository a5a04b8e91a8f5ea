// The customer display's settings screen over a real holder and store: what
// each control stores and when, the picture limits through the app's picker
// (the host's file dialog faked), the ads strip and the colour dialog.

#include "cfd/cfd_settings/cfd_dropdown.h"
#include "cfd/cfd_settings/cfd_settings_screen.h"
#include "cfd/cfd_settings/cfd_text_field.h"
#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/cfd_settings/data_source/customer_display_settings_local_data_source.h"
#include "cfd/cfd_settings/dialogs/cfd_color_picker_dialog.h"
#include "shared/controls/color_picker_control.h"
#include "cfd/cfd_settings/radio_option_card.h"
#include "cfd/cfd_settings/sections/ad_creative_thumb.h"
#include "cfd/cfd_settings/sections/add_ad_tile.h"
#include "cfd/cfd_settings/sections/logo_upload_box.h"
#include "cfd/cfd_settings/segmented_toggle.h"
#include "cfd/cfd_settings/toggle_row.h"
#include "cfd/ad_ids.h"
#include "shared/controls/toggle_switch.h"
#include "core/image/image_picker_service.h"
#include "core/local_db/local_store.h"
#include "core/platform/method_channel.h"
#include "core/prefs/app_pref.h"
#include "engine/channel_names.h"
#include "engine/channel_registry.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QApplication>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace cfd;
using shop::AdCreative;

using cfdtest::idsOf;

namespace {

// 2 * 1024 * 1024 bytes. A picture of exactly this size is accepted and one byte more is refused,
// so the check under test is "size <= kLimit".
constexpr qint64 kLimit = 2097152;

// The name is derived from the id, so ad("a") is called "a.png"; removingAnAdKeepsTheOthersInOrder
// reads that name back from a thumbnail's tooltip.
AdCreative ad(const QString &id)
{
    return AdCreative{id, id + QStringLiteral(".png"), QStringLiteral("image/png"), QStringLiteral("QQ==")};
}

// What a switch of the screen shows and stores.
struct SwitchCase {
    // Object name of the ToggleRow on the screen; it is also the tag of the data row.
    const char *row;
    // Reads the value from the controller and not from the widget, so a test can compare the two.
    std::function<bool(const CfdSettingsController &)> value;
};

// The data function loops over this table, so a switch added here gets its own test case without
// further code.
const SwitchCase kSwitches[] = {
    {"cfd_enable_customer_display", [](const CfdSettingsController &c) { return c.enabled(); }},
    {"cfd_show_ads_on_idle_screen", [](const CfdSettingsController &c) { return c.showAds(); }},
    {"cfd_show_tablorix_branding", [](const CfdSettingsController &c) { return c.showTablorixBranding(); }},
    {"cfd_show_restaurant_logo", [](const CfdSettingsController &c) { return c.showLogo(); }},
    {"cfd_show_todays_offer_banner", [](const CfdSettingsController &c) { return c.showOfferBanner(); }},
    {"cfd_show_order_online_qr", [](const CfdSettingsController &c) { return c.showOrderOnlineQr(); }},
    {"cfd_rotate_content", [](const CfdSettingsController &c) { return c.rotateWelcome(); }},
    {"cfd_show_customer_name_on_success", [](const CfdSettingsController &c) { return c.showCustomerName(); }},
};

}   // namespace

// The window, the folder, the faked host channel and the picker last for the whole run. The store,
// the data source, the controller and the screen are made anew for each test and each data row, so
// a case starts from a fresh record and leaves nothing to the next one. Tests read results at
// three places: the widget, the controller, which changes at once, and the store, which is waited
// for.
class TstCfdSettingsScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void switchesStoreAtOnceAndTextsWait_data();
    void switchesStoreAtOnceAndTextsWait();
    void saveStoresTheTextAsTyped_data();
    void saveStoresTheTextAsTyped();
    void choiceCardsFollowTheHolder();
    void pictureSizeLimit_data();
    void pictureSizeLimit();
    void sixAdsRefuseBeforeThePicker();
    void removingAnAdKeepsTheOthersInOrder();
    void placementAndInterval_data();
    void placementAndInterval();
    void colorDialog_data();
    void colorDialog();
    void colorRowShowsTheTextWithHash();

private:
    // Not part of init(), so that a test can first put ads, a placement or a colour into the
    // controller and then see how a newly built screen shows them.
    void startScreen();
    // Usable only between init() and cleanup(), as m_store is null outside of them.
    localdb::TypedBox<shop::CustomerDisplaySettingsModel> box()
    {
        return m_store->box<shop::CustomerDisplaySettingsModel>(QString::fromLatin1(shop::kCustomerDisplaySettingsBox));
    }
    // Reads the record from the store, past the controller; empty as long as nothing is stored
    // under the key. Writes may land after the click returns, so tests poll this with the QTRY
    // macros.
    std::optional<shop::CustomerDisplaySettingsModel> stored()
    {
        return box().get(QString::fromLatin1(shop::kCustomerDisplaySettingsKey));
    }
    QString writeFile(const QString &name, qint64 size);
    // Looks through all levels below the screen for a widget with both this type and this object
    // name, and gives null if there is none. Needs startScreen() first.
    template<typename T>
    T *child(const char *name) const
    {
        return m_screen->findChild<T *>(QString::fromLatin1(name));
    }
    // Sends a real mouse click to the toggle inside the row, so the row's own signal path is run
    // and not a setter.
    void clickSwitch(const char *row) { QTest::mouseClick(child<ToggleRow>(row)->toggle(), Qt::LeftButton); }

    // Members are destroyed in reverse order of declaration: the screen goes before the controller
    // and the picker it holds by reference, and the window goes after all of them. Keep that order
    // when adding one.
    QWidget m_window;
    QTemporaryDir m_dir;
    engine::ChannelRegistry m_channels;
    // The answer of the faked file dialog. It is read when the picker asks, so a test sets it
    // before the click.
    QVariant m_pickedPath;
    // Counts the requests that reached the faked dialog, which shows whether a picker was opened
    // at all.
    int m_pickerCalls = 0;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<CustomerDisplaySettingsLocalDataSource> m_source;
    std::unique_ptr<CfdSettingsController> m_controller;
    std::unique_ptr<ImagePickerService> m_picker;
    std::unique_ptr<CfdSettingsScreen> m_screen;
};

// One-time set-up: a visible window to receive clicks and toasts, and a platform handler in place
// of the host's file dialog.
void TstCfdSettingsScreen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_window.resize(1280, 800);
    m_window.show();
    CustomToast::setHost(&m_window);
    // The handler replies at once with whatever m_pickedPath holds at that moment. It captures
    // this, so one registration serves all tests even though the path changes from one to the
    // next.
    m_channels.setPlatformHandler(QString::fromLatin1(engine::channels::kFileSelector),
                                  [this](const engine::MethodCall &, engine::ReplyCallback reply) {
                                      ++m_pickerCalls;
                                      reply(engine::MethodResult::success(m_pickedPath));
                                  });
    platform::bindChannels(&m_channels);
    m_picker = std::make_unique<ImagePickerService>();
}

void TstCfdSettingsScreen::init()
{
    // Toasts belong to the window, which outlives a test. Tests compare the exact number shown, so
    // one left over from the previous case would break the next.
    CustomToast::closeAll();
    m_pickerCalls = 0;
    m_pickedPath = QVariant();
    // A folder for each function and data row, for example "pictureSizeLimit_logo_at_the_limit".
    // Without it a case would load the settings and preferences written by the one before. A test
    // without data rows just ends in an underscore.
    const QString folder =
        m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('_')
                       + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    QDir().mkpath(folder);
    // The file is chosen before AppPref::init(), so that the preferences start from this case's
    // folder.
    AppPref::setStoreFile(folder + QStringLiteral("/prefs.json"));
    QCoro::waitFor(AppPref::init());
    // Each step builds on the one before: the adapters are registered before the box is opened,
    // the data source takes the open box, and the controller takes the data source.
    m_store = std::make_unique<localdb::LocalStore>();
    m_store->init(folder);
    shop::registerCustomerDisplayAdapters(m_store->adapters());
    m_store->openBox(QString::fromLatin1(shop::kCustomerDisplaySettingsBox));
    m_source = std::make_unique<CustomerDisplaySettingsLocalDataSource>(box());
    m_controller = std::make_unique<CfdSettingsController>(*m_source);
    // Runs the event loop until the controller has finished loading; a screen built earlier could
    // show values that are about to change.
    QCoro::waitFor(m_controller->init());
}

// Takes things down from the outside in: dialogs and the screen first, then the controller, the
// data source and the store they depend on.
void TstCfdSettingsScreen::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Only dialogs are picked, since m_window is a top-level widget too and has to survive for
        // the next test.
        if (qobject_cast<QDialog *>(widget))
            widget->deleteLater();
    }
    m_screen.reset();
    // Lets the event loop deliver the deferred deletes from above while the controller is still
    // alive, in case a dialog refers to it.
    QTest::qWait(0);
    m_controller.reset();
    m_source.reset();
    m_store.reset();
}

// Builds the screen over the current state of the controller and gives it the full 1280 by 800 of
// the window, so that the controls have room to be clicked.
void TstCfdSettingsScreen::startScreen()
{
    m_screen = std::make_unique<CfdSettingsScreen>(*m_controller, *m_picker, &m_window);
    m_screen->resize(m_window.size());
    // A widget added to a window that is already visible stays hidden until it is shown itself,
    // and the tests check visibility.
    m_screen->show();
}

// Makes a file of exactly the given number of bytes and returns its path, or an empty string if it
// can't be opened. The content is the letter x throughout and no real picture, which is enough
// because the tests look at size, name and encoded bytes.
QString TstCfdSettingsScreen::writeFile(const QString &name, qint64 size)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // The files lie in the shared folder, so "Promo.PNG" is written again by each row of
    // pictureSizeLimit; truncating makes the length that of the current row.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(QByteArray(size, 'x'));
    return path;
}

void TstCfdSettingsScreen::switchesStoreAtOnceAndTextsWait_data()
{
    // A row carries just the index into kSwitches, and the tag is the object name, so a failure
    // names the switch.
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kSwitches)); ++i)
        QTest::newRow(kSwitches[i].row) << i;
}

// Clicking a switch stores the whole record, but it must not take along text that is typed in the
// fields and not yet saved.
void TstCfdSettingsScreen::switchesStoreAtOnceAndTextsWait()
{
    QFETCH(int, index);
    const SwitchCase &sw = kSwitches[index];
    startScreen();
    // A copy, so that the comparison at the end is with the values from before the click.
    const shop::CustomerDisplaySettingsModel before = m_controller->settings();
    // Typed, not saved.
    m_screen->nameField()->setText(QStringLiteral("typed name"));
    m_screen->offerField()->setText(QStringLiteral("typed offer"));
    m_screen->orderOnlineField()->setText(QStringLiteral("typed link"));
    m_screen->reviewUrlField()->setText(QStringLiteral("typed review"));

    // The test asks for the current value and expects its opposite, so it doesn't depend on which
    // switches are on by default.
    const bool was = sw.value(*m_controller);
    QCOMPARE(child<ToggleRow>(sw.row)->value(), was);
    clickSwitch(sw.row);
    QCOMPARE(sw.value(*m_controller), !was);
    QCOMPARE(child<ToggleRow>(sw.row)->value(), !was);
    // The controller has changed by now, while the record may reach the store a little later.
    QTRY_VERIFY(stored().has_value());
    QCOMPARE(stored().value(), m_controller->settings());

    const shop::CustomerDisplaySettingsModel &now = m_controller->settings();
    // Four texts were typed above, and each must still have its old value in the controller.
    QCOMPARE(now.restaurantName, before.restaurantName);
    QCOMPARE(now.offerBannerText, before.offerBannerText);
    QCOMPARE(now.orderOnlineQrUrl, before.orderOnlineQrUrl);
    QCOMPARE(now.postOrderQrUrl, before.postOrderQrUrl);
}

// section is the object name of the card whose Save is clicked, and toastKey the message it shows.
// The texts carry outer spaces, are empty or are no link, since each of them is to be stored
// without trimming or checking.
void TstCfdSettingsScreen::saveStoresTheTextAsTyped_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toastKey");
    QTest::newRow("name") << "cfd_branding"
                          << "  Cafe Nord "
                          << "cfd_restaurant_name_saved_successfully";
    QTest::newRow("empty name") << "cfd_branding"
                                << ""
                                << "cfd_restaurant_name_saved_successfully";
    QTest::newRow("welcome") << "cfd_idle_welcome_screen"
                             << " 2 for 1 "
                             << "cfd_idle_screen_settings_saved";
    QTest::newRow("empty welcome") << "cfd_idle_welcome_screen"
                                   << ""
                                   << "cfd_idle_screen_settings_saved";
    QTest::newRow("review") << "cfd_google_review"
                            << "not a link"
                            << "cfd_google_review_settings_saved";
    QTest::newRow("empty review") << "cfd_google_review"
                                  << ""
                                  << "cfd_google_review_settings_saved";
}

// All four fields get the same text, but Save in one card may change only the fields of that card.
// With "cfd_branding" the name changes and the offer, the order link and the review link keep
// their old values.
void TstCfdSettingsScreen::saveStoresTheTextAsTyped()
{
    QFETCH(QString, section);
    QFETCH(QString, text);
    QFETCH(QString, toastKey);
    startScreen();
    const shop::CustomerDisplaySettingsModel before = m_controller->settings();
    for (CfdTextField *field :
         {m_screen->nameField(), m_screen->offerField(), m_screen->orderOnlineField(), m_screen->reviewUrlField()})
        field->setText(text);
    // A hidden field is saved too.
    clickSwitch("cfd_show_todays_offer_banner");
    // The banner is on in a fresh record, so the click turned it off and hid its field. The
    // welcome rows then show that Save stores the text of the hidden field as well.
    QVERIFY(!m_screen->offerField()->isVisible());

    // The card is looked up first and the button inside it, because the save buttons of these
    // cards share one object name.
    auto *card = m_screen->findChild<QWidget *>(section);
    QVERIFY(card);
    QTest::mouseClick(card->findChild<QPushButton *>(QStringLiteral("cfd_save")), Qt::LeftButton);

    const shop::CustomerDisplaySettingsModel &now = m_controller->settings();
    QCOMPARE(now.restaurantName, section == QLatin1String("cfd_branding") ? text : before.restaurantName);
    const bool welcome = section == QLatin1String("cfd_idle_welcome_screen");
    QCOMPARE(now.offerBannerText, welcome ? text : before.offerBannerText);
    // An empty text is stored as an empty string and not as an unset value, which is why the
    // expected side is an optional that holds the text.
    QCOMPARE(now.orderOnlineQrUrl, welcome ? std::optional<QString>(text) : before.orderOnlineQrUrl);
    QCOMPARE(now.postOrderQrUrl,
             section == QLatin1String("cfd_google_review") ? std::optional<QString>(text) : before.postOrderQrUrl);
    // Save leaves the switches as they are.
    QVERIFY(!now.showOfferBanner);
    // The switch click above stores a record too, so the wait is for the later one that also has
    // the text.
    QTRY_COMPARE(stored().value(), now);
    const QList<CustomToast::Shown> toasts = CustomToast::shown();
    // Exactly one toast: Save reports itself, the switch click before it does not.
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().kind, CustomToast::Kind::Information);
    QCOMPARE(toasts.first().message, l10n::tr(toastKey));
}

// Two groups of cards are covered, the connect mode and the display mode. In each, choosing one
// card selects it and deselects the card chosen before.
void TstCfdSettingsScreen::choiceCardsFollowTheHolder()
{
    startScreen();
    // A fresh install.
    QVERIFY(child<RadioOptionCard>("physical")->isSelected());
    QVERIFY(child<RadioOptionCard>("displayMode3")->isSelected());
    QVERIFY(!child<RadioOptionCard>("displayMode0")->isSelected());

    // The display switched off leaves every other control usable.
    clickSwitch("cfd_enable_customer_display");
    QTest::mouseClick(child<RadioOptionCard>("displayMode1"), Qt::LeftButton);
    QCOMPARE(m_controller->displayMode(), shop::DisplayMode::cartPaymentQr);
    QVERIFY(child<RadioOptionCard>("displayMode1")->isSelected());
    QVERIFY(!child<RadioOptionCard>("displayMode3")->isSelected());

    QTest::mouseClick(child<RadioOptionCard>("simulate_disconnected"), Qt::LeftButton);
    // The connect mode is kept as text, and that text is also the object name of its card.
    QCOMPARE(m_controller->connectDisplayMode(), QStringLiteral("simulate_disconnected"));
    QVERIFY(child<RadioOptionCard>("simulate_disconnected")->isSelected());
    QVERIFY(!child<RadioOptionCard>("physical")->isSelected());
    // The connect mode lives in the preferences and not in the settings record, so it is read back
    // from there.
    QTRY_COMPARE(AppPref::getConnectDisplayMode(), QStringLiteral("simulate_disconnected"));
    // Neither of the two choices has switched the display back on.
    QVERIFY(!m_controller->enabled());
}

// Both sides of the limit for both kinds of picture: 2097152 bytes pass, 2097153 do not.
void TstCfdSettingsScreen::pictureSizeLimit_data()
{
    QTest::addColumn<bool>("logo");
    QTest::addColumn<qint64>("size");
    QTest::newRow("logo at the limit") << true << kLimit;
    QTest::newRow("logo one byte over") << true << kLimit + 1;
    QTest::newRow("ad at the limit") << false << kLimit;
    QTest::newRow("ad one byte over") << false << kLimit + 1;
}

// Clicks the upload control, lets the faked dialog return a file of the given size, then checks
// either the stored picture or the refusal with its toast.
void TstCfdSettingsScreen::pictureSizeLimit()
{
    QFETCH(bool, logo);
    QFETCH(qint64, size);
    const bool fits = size <= kLimit;
    // One ad is there beforehand: an accepted picture must come after it as the second, and a
    // refused one must leave it as the only one.
    m_controller->addAd(ad(QStringLiteral("1")));
    startScreen();
    const QString path = writeFile(QStringLiteral("Promo.PNG"), size);
    QVERIFY(!path.isEmpty());
    m_pickedPath = path;

    if (logo)
        QTest::mouseClick(child<QPushButton>("cfd_upload_logo"), Qt::LeftButton);
    else
        QTest::mouseClick(m_screen->findChild<AddAdTile *>(), Qt::LeftButton);
    // The request may reach the picker only after the click has returned, so it is waited for.
    // Exactly one request is expected.
    QTRY_COMPARE(m_pickerCalls, 1);

    // Encoded here from the same bytes, not read back from the file. At the limit this is 2796204
    // characters, four for every started group of three bytes.
    const QString base64 = QString::fromLatin1(QByteArray(size, 'x').toBase64());
    if (fits) {
        if (logo) {
            QTRY_COMPARE(m_controller->settings().logoBase64, std::optional<QString>(base64));
            // The type is built from the file's extension with its case kept: "Promo.PNG" gives
            // "image/PNG", not "image/png".
            QCOMPARE(m_controller->settings().logoMime, std::optional<QString>(QStringLiteral("image/PNG")));
        } else {
            QTRY_COMPARE(m_controller->ads().size(), 2);
            const AdCreative added = m_controller->ads().last();
            // The ad is named after the file alone, without the folder it came from.
            QCOMPARE(added.name, QStringLiteral("Promo.PNG"));
            QCOMPARE(added.mime, QStringLiteral("image/PNG"));
            QCOMPARE(added.base64, base64);
            // The thumbnails follow the controller's list, possibly a little later, so their
            // number is waited for.
            QTRY_COMPARE(m_screen->findChildren<AdCreativeThumb *>().size(), 2);
        }
        QVERIFY(CustomToast::shown().isEmpty());
        // From here on only the sizes over the limit are checked.
        return;
    }
    QTRY_COMPARE(CustomToast::shown().size(), 1);
    QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::DetailedFailure);
    QCOMPARE(CustomToast::shown().first().message,
             l10n::tr(logo ? QStringLiteral("cfd_logo_size_limit") : QStringLiteral("cfd_ad_size_limit")));
    // A refused picture leaves the logo unset and the list of ads with just the one added at the
    // start.
    QCOMPARE(m_controller->settings().logoBase64, std::nullopt);
    QCOMPARE(idsOf(m_controller->ads()), QStringList{QStringLiteral("1")});
}

// With the list full, the tile can still be clicked, but it answers with a toast and doesn't open
// the file dialog.
void TstCfdSettingsScreen::sixAdsRefuseBeforeThePicker()
{
    for (int i = 1; i <= CfdSettingsController::kMaxAds; ++i)
        m_controller->addAd(ad(QString::number(i)));
    startScreen();
    // A small file that would be accepted by its size, so that only the full list can be the
    // reason for the refusal.
    m_pickedPath = writeFile(QStringLiteral("seventh.png"), 10);
    auto *tile = m_screen->findChild<AddAdTile *>();
    QVERIFY(tile && tile->isVisible());
    QTest::mouseClick(tile, Qt::LeftButton);
    QTRY_COMPARE(CustomToast::shown().size(), 1);
    QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::DetailedFailure);
    QCOMPARE(CustomToast::shown().first().message, l10n::tr("cfd_you_can_only_add_6_ads"));
    // Checked after the toast has appeared, so the click has been dealt with by then.
    QCOMPARE(m_pickerCalls, 0);
    QCOMPARE(m_controller->ads().size(), CfdSettingsController::kMaxAds);
}

// Removes the second of four ads and checks the order of the rest, in the controller and on the
// screen.
void TstCfdSettingsScreen::removingAnAdKeepsTheOthersInOrder()
{
    for (const char *id : {"a", "b", "c", "d"})
        m_controller->addAd(ad(QString::fromLatin1(id)));
    startScreen();
    QList<AdCreativeThumb *> thumbs = m_screen->findChildren<AdCreativeThumb *>();
    QCOMPARE(thumbs.size(), 4);
    // Position 1 is "b".
    QTest::mouseClick(thumbs.at(1)->removeButton(), Qt::LeftButton);
    QCOMPARE(idsOf(m_controller->ads()), (QStringList{"a", "c", "d"}));
    // The strip may be rebuilt after the click, so the test waits until just three thumbnails are
    // left before it reads them.
    QTRY_COMPARE(m_screen->findChildren<AdCreativeThumb *>().size(), 3);
    // The tints after the removed one move up a place.
    QStringList names;
    QList<QColor> tints;
    // Goes by the order of the child widgets, which here has to match the order of the ads.
    for (AdCreativeThumb *thumb : m_screen->findChildren<AdCreativeThumb *>()) {
        names.append(thumb->toolTip());
        tints.append(thumb->tint());
    }
    QCOMPARE(names, (QStringList{"a.png", "c.png", "d.png"}));
    // Tints go by position and not by ad: "c" was at position 2 and is now at 1, so it takes the
    // tint of 1, and "d" takes that of 2.
    QCOMPARE(tints.at(1), theme::color(theme::kAdThumbTints[1]));
    QCOMPARE(tints.at(2), theme::color(theme::kAdThumbTints[2]));
}

// The last two columns pair a dropdown entry with its time in milliseconds: entries 0 to 3 stand
// for 3000, 5000, 10000 and 15000. The row "left" holds a placement the toggle doesn't know; it
// shows segment 0, and tapping that segment stores "banner".
void TstCfdSettingsScreen::placementAndInterval_data()
{
    QTest::addColumn<QString>("storedPlacement");
    QTest::addColumn<int>("shownIndex");
    QTest::addColumn<int>("tapIndex");
    QTest::addColumn<QString>("placementAfter");
    QTest::addColumn<int>("intervalIndex");
    QTest::addColumn<int>("intervalAfter");
    QTest::newRow("banner to full") << "banner" << 0 << 1 << "full" << 0 << 3000;
    QTest::newRow("full to banner") << "full" << 1 << 0 << "banner" << 3 << 15000;
    QTest::newRow("selected tapped again") << "full" << 1 << 1 << "full" << 2 << 10000;
    QTest::newRow("unknown shows banner") << "left" << 0 << 0 << "banner" << 1 << 5000;
}

// Checks what the placement toggle shows for a stored text, what a tap stores, and that the
// interval goes into the same record.
void TstCfdSettingsScreen::placementAndInterval()
{
    QFETCH(QString, storedPlacement);
    QFETCH(int, shownIndex);
    QFETCH(int, tapIndex);
    QFETCH(QString, placementAfter);
    QFETCH(int, intervalIndex);
    QFETCH(int, intervalAfter);
    m_controller->setAdPlacement(storedPlacement);
    // The ads are switched off, yet both controls still respond and their values are stored.
    m_controller->setShowAds(false);
    startScreen();
    auto *placement = child<SegmentedToggle>("cfd_placement");
    QCOMPARE(placement->selectedIndex(), shownIndex);
    // Created after the setters above, so it counts only the changes that come from the tap.
    QSignalSpy changes(m_controller.get(), &CfdSettingsController::changed);
    QTest::mouseClick(placement, Qt::LeftButton, {}, placement->segmentRect(tapIndex).center());
    QCOMPARE(m_controller->adPlacement(), placementAfter);
    QCOMPARE(placement->selectedIndex(), tapIndex);
    // One tap gives one change signal, also in the row where the selected segment is tapped again
    // and the value stays "full".
    QCOMPARE(changes.size(), 1);

    QComboBox *interval = child<CfdDropdown>("cfd_rotate_every")->comboBox();
    // 5000 is the interval of a fresh record.
    QCOMPARE(interval->currentData().toInt(), 5000);
    interval->setCurrentIndex(intervalIndex);
    // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex(), so the
    // test emits it by hand.
    emit interval->activated(intervalIndex);
    QCOMPARE(m_controller->adRotateMs(), intervalAfter);
    QTRY_COMPARE(stored()->adRotateMs, intervalAfter);
    QCOMPARE(stored()->adPlacement, placementAfter);
}

// The second column is the colour expected after closing. Done turns the working colour 33, 66, CC
// with alpha 128 into "#3366CC"; the other two ways keep the colour from before.
void TstCfdSettingsScreen::colorDialog_data()
{
    QTest::addColumn<QString>("close");
    QTest::addColumn<QString>("stored");
    QTest::newRow("done drops the alpha") << "done"
                                          << "#3366CC";
    QTest::newRow("cancel") << "cancel"
                            << "#0AA89E";
    QTest::newRow("tap outside") << "outside"
                                 << "#0AA89E";
}

// Opens the dialog from the colour strip, changes the working colour and closes it in one of three
// ways. Only Done may write to the controller.
void TstCfdSettingsScreen::colorDialog()
{
    QFETCH(QString, close);
    // Within this test the name hides the member function stored().
    QFETCH(QString, stored);
    startScreen();
    QTest::mouseClick(child<QPushButton>("cfdColorStrip"), Qt::LeftButton);
    CfdColorPickerDialog *dialog = nullptr;
    // The dialog may appear after the click returns. The assignment sits inside the retried
    // condition, so the pointer is set by the attempt that finds it. The search starts at the
    // window, not at the screen.
    QTRY_VERIFY((dialog = m_window.findChild<CfdColorPickerDialog *>()) != nullptr);
    QCOMPARE(dialog->picker()->hexField()->text(), QStringLiteral("#0AA89E"));
    QVERIFY(dialog->width() <= CfdColorPickerDialog::kMaxWidth);

    dialog->picker()->setColor(QColor(0x33, 0x66, 0xCC, 128));
    // The working colour keeps its alpha; it is dropped only when Done stores the text.
    QCOMPARE(dialog->workingColor().alpha(), 128);
    if (close == QLatin1String("done")) {
        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
    } else if (close == QLatin1String("cancel")) {
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    } else {
        auto *layer = m_window.findChild<QWidget *>(QStringLiteral("dismissLayer"));
        QVERIFY(layer);
        // The lower left corner of the layer, 5 pixels in from both edges, which lies outside the
        // dialog.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, layer->height() - 5));
        QTRY_VERIFY(!dialog->isVisible());
    }
    QCOMPARE(m_controller->primaryColorHex(), stored);
    QCOMPARE(child<QLabel>("cfdColorText")->text(), stored);
}

// The row adds the hash for display only; the stored text stays as it is until something sets it.
void TstCfdSettingsScreen::colorRowShowsTheTextWithHash()
{
    m_controller->setPrimaryColorHex(QStringLiteral("0AA89E"));
    startScreen();
    QCOMPARE(child<QLabel>("cfdColorText")->text(), QStringLiteral("#0AA89E"));
    QCOMPARE(m_controller->primaryColorHex(), QStringLiteral("0AA89E"));
    // A text that is no colour shows as stored over the brand teal.
    m_controller->setPrimaryColorHex(QStringLiteral("#nope"));
    // The label follows the controller while the screen is open, without a rebuild.
    QCOMPARE(child<QLabel>("cfdColorText")->text(), QStringLiteral("#nope"));
    // Pixel (4, 4) is read as a sample of the swatch's fill.
    QCOMPARE(child<QLabel>("cfdColorSwatch")->pixmap().toImage().pixelColor(4, 4), theme::color(theme::kBrandTeal));
    QTest::mouseClick(child<QPushButton>("cfd_reset_to_default"), Qt::LeftButton);
    // Reset stores the default with its hash, unlike the text without one that the test began
    // with.
    QCOMPARE(m_controller->primaryColorHex(), QStringLiteral("#0AA89E"));
}

// Creates a QApplication, which widgets need. The moc include below belongs to it, since the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstCfdSettingsScreen)
#include "tst_cfd_settings_screen.moc"
