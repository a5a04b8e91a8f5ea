// The caller-id popup driven from announced calls: who it shows, when it
// rings, and what "Take Order" hands to the cart and the checkout.

#include "shared/caller_id/caller_id_dialog.h"
#include "core/caller_id/caller_id_ports.h"
#include "core/caller_id/caller_id_service.h"

#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "localization/asset_loader.h"
#include "ordering_module/cart/caller_order_taker.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "shared/caller_id/caller_id_popup.h"
#include "shared/navigation/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using shop::OfflineCustomerDataModel;

// Lets takeOrder_data() hold a whole order customer in a table column: QTest::addColumn and QFETCH
// pass their values through QMetaType. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(orders::OrderCustomerModel)

namespace {

// The shop set in the preferences and written into each stored customer. Calls announced for "12"
// or 12 belong to it, a call for "13" does not.
const QString kShopId = QStringLiteral("12");

// Writes down "play" and "stop" in the order they come, so a test can compare the whole list, and
// keeps in `playing` what the last of them left behind.
class FakeSoundPlayer final : public SoundPlayer {
public:
    using SoundPlayer::SoundPlayer;
    void play(const QString &assetName) override
    {
        calls.append(QStringLiteral("play ") + assetName);
        playing = true;
    }
    void stop() override
    {
        calls.append(QStringLiteral("stop"));
        playing = false;
    }
    // Not recorded, so the exact list in announcedCall() stays at "stop" and "play" even if
    // looping is switched as well.
    void setLooping(bool) override {}
    bool isPlaying() const override { return playing; }

    QStringList calls;
    bool playing = false;
};

// Fills only the fields that calls are matched by, plus the shop. Email, address and WhatsApp
// fields keep their defaults unless the caller sets them, as storedCustomers() does for the first
// row.
OfflineCustomerDataModel customer(const char *name, const char *phone, const char *countryCode)
{
    OfflineCustomerDataModel c;
    c.shopId = kShopId;
    c.name = QString::fromUtf8(name);
    c.phoneNumber = QString::fromUtf8(phone);
    c.countryCode = QString::fromUtf8(countryCode);
    return c;
}

// In box order; several rows rely on which comes first.
QList<OfflineCustomerDataModel> storedCustomers()
{
    // Stored with a blank inside the number, while the next row has the same digits without one. A
    // call from +91 98765 43210 therefore fits both, and this one has to win by coming first.
    OfflineCustomerDataModel asha = customer("Asha Rao", "98765 43210", "+91");
    asha.emailId = QStringLiteral("asha@example.com");
    asha.address = QStringLiteral("12 Park Road, Springfield * 4000");
    asha.whatsappNumber = QStringLiteral("9876500000");
    asha.whatsappCountryCode = QStringLiteral("+91");
    return {
        asha,
        customer("Second Asha", "9876543210", "+91"),
        customer("Shorty", "123", ""),
        customer("Short National", "654321", "+44"),
        customer("Leading Zero", "01234 567890", "+44"),
        customer("No Phone", "", "+1"),
    };
}

// The customers as the program's wiring hands them over: the stored box.
class BoxCustomers final : public CallerCustomerSource {
public:
    explicit BoxCustomers(localdb::TypedBox<OfflineCustomerDataModel> box) : m_customers(std::move(box)) {}
    // Reads through the data source on each call and keeps no list of its own.
    QList<OfflineCustomerDataModel> savedCustomers() const override { return m_customers.getCustomers(); }

private:
    CustomerLocalDataSource m_customers;
};

jsonutil::Json payload(const QString &text)
{
    return jsonutil::Json::parse(jsonutil::toStd(text));
}

}   // namespace

class TestCallerId : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void announcedCall_data();
    void announcedCall();
    void sameNumberWhileOpenGivesOnePopup();
    void clickBesideThePopupClosesItLikeLater();
    void takeOrder_data();
    void takeOrder();

private:
    // The visible popups of the host window. Closed ones are left out even while their widget
    // still exists.
    QList<CallerIdDialog *> popups() const;
    QCoro::Task<> announce(const QString &json);

    // Declared before m_store and so destroyed after it: the directory is removed only when the
    // store that works in it is gone.
    QTemporaryDir m_dir;
    localdb::LocalStore m_store;
    QStackedWidget m_host;
    QWidget *m_screen = nullptr;
    FakeSoundPlayer *m_sound = nullptr;
    // Owned by the registry, like m_checkout. Both live through all rows, so a test that depends
    // on their contents sets them first.
    CartProvider *m_cart = nullptr;
    CheckOutCustomerProvider *m_checkout = nullptr;
    // One service for all rows. A number it still holds would carry over into the next row, which
    // is why cleanup() waits for it to be let go.
    CallerIdService m_service;
};

void TestCallerId::initTestCase()
{
    QVERIFY(m_dir.isValid());
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    // The file is set before AppPref::init(), so the run works on preferences in the temporary
    // directory.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopId(kShopId)));

    m_store.init(m_dir.path());
    shop::registerPeopleAdapters(m_store.adapters());
    QVERIFY(m_store.openBox(QString::fromLatin1(shop::kCustomerBox)).ok());
    auto box = m_store.box<OfflineCustomerDataModel>(QString::fromLatin1(shop::kCustomerBox));
    // Filled once for the whole run. The rows are added in list order, which the "first saved
    // wins" row relies on.
    for (const OfflineCustomerDataModel &c : storedCustomers())
        QVERIFY(box.add(c).ok());

    getIt().registerInstance<CallerCustomerSource>(std::make_unique<BoxCustomers>(box));
    m_cart = &getIt().registerInstance(std::make_unique<CartProvider>());
    m_checkout = &getIt().registerInstance(std::make_unique<CheckOutCustomerProvider>());
    // The same object under a second type: a lookup of OrderCustomerSlot reaches the provider that
    // m_checkout points to, so its effects show up there.
    getIt().registerPartOf<OrderCustomerSlot, CheckOutCustomerProvider>(
        [](CheckOutCustomerProvider &customer) -> OrderCustomerSlot & { return customer; });
    // Takes the plain cart pointer, so the cart has to be registered before this.
    getIt().registerInstance<CallerOrderSink>(std::make_unique<CartCallerOrderTaker>(m_cart));
    getIt().registerInstance<CallerIdPopup>(std::make_unique<DialogCallerIdPopup>());

    m_host.resize(1000, 700);
    m_screen = new QWidget;
    // The host is attached before the push, so that the pushed screen has a place to go.
    navigatorKey().attach(&m_host);
    navigatorKey().push(m_screen);
    // isVisible() is false for a child of a hidden window, so without this popups() would find
    // nothing even with a popup open.
    m_host.show();
}

void TestCallerId::init()
{
    // A new player for each row starts with an empty call list, so the sound checks count only
    // what the row itself caused.
    m_sound = new FakeSoundPlayer;
    setAudioPlayer(m_sound);
}

void TestCallerId::cleanup()
{
    // A failed row must not leave a popup behind for the next one.
    for (CallerIdDialog *popup : popups())
        popup->reject();
    QTRY_VERIFY_WITH_TIMEOUT(popups().isEmpty(), 5000);
    // While the service holds a number, a further call from it is dropped. A next row with the
    // same number would then see no popup, so the row ends only when the number is released.
    QTRY_VERIFY_WITH_TIMEOUT(!m_service.currentNumber(), 5000);
}

QList<CallerIdDialog *> TestCallerId::popups() const
{
    QList<CallerIdDialog *> open;
    // Looks at direct children only, so a popup has to be parented to the host itself and not to
    // the screen inside it.
    for (CallerIdDialog *popup : m_host.findChildren<CallerIdDialog *>(Qt::FindDirectChildrenOnly)) {
        if (popup->isVisible())
            open.append(popup);
    }
    return open;
}

// The task starts running at once and is handed back unfinished while a popup is open. Callers
// look at popups() first, close the popup, and only then wait; waiting earlier would block, since
// nobody would click.
QCoro::Task<> TestCallerId::announce(const QString &json)
{
    return m_service.handleIncomingCall(payload(json));
}

void TestCallerId::announcedCall_data()
{
    // Rows with `popup` false leave name and number blank, because announcedCall() returns before
    // it reads them.
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");

    // Country code and stored phone give 91 and 9876543210, the digits of the call. The popup
    // shows the phone as stored, without the country code.
    QTest::newRow("country code and national number, first saved wins")
        << "[\"12\", \"+91 98765 43210\"]" << true << "Asha Rao"
        << "98765 43210";
    // Shop and number both come as JSON numbers, with no plus sign or blanks, and still reach the
    // same customer.
    QTest::newRow("numbers as JSON numbers") << "[12, 919876543210]" << true << "Asha Rao"
                                             << "98765 43210";
    // The call's digits 919999900123 end in the stored "123", but a shared ending is not enough
    // for a match.
    QTest::newRow("short stored phone, longer call") << "[\"12\", \"+91 99999 00123\"]" << true << "unknown_caller"
                                                     << "+91 99999 00123";
    // With no country code stored, the phone matches when it is the entire call.
    QTest::newRow("short stored phone, the whole call") << "[\"12\", \"123\"]" << true << "Shorty"
                                                        << "123";
    // 44 followed by 654321 is exactly the call, so a short number does match once its country
    // code agrees.
    QTest::newRow("short national number with its country code")
        << "[\"12\", \"+44 654321\"]" << true << "Short National"
        << "654321";
    // The call ends in 654321 too, but 491111654321 is not 44654321.
    QTest::newRow("six trailing digits only") << "[\"12\", \"+49 1111 654321\"]" << true << "unknown_caller"
                                              << "+49 1111 654321";
    // The stored digits give 4401234567890 and the call 441234567890. The leading zero is not
    // dropped, so they differ.
    QTest::newRow("stored with a leading zero") << "[\"12\", \"+44 1234 567890\"]" << true << "unknown_caller"
                                                << "+44 1234 567890";
    // The country code "+1" with its empty phone would equal this call, so customers without a
    // phone have to be left out of the matching.
    QTest::newRow("empty stored phone never matches") << "[\"12\", \"+1\"]" << true << "unknown_caller"
                                                      << "+1";
    QTest::newRow("another shop's call") << "[\"13\", \"+91 98765 43210\"]" << false << ""
                                         << "";
    QTest::newRow("one entry") << "[\"12\"]" << false << ""
                               << "";
    // Shop and a stored number are both there, yet an object is refused because the entries are
    // expected by position.
    QTest::newRow("not a list") << "{\"shop\": \"12\", \"number\": \"123\"}" << false << ""
                                << "";
    QTest::newRow("number a list") << "[\"12\", [\"123\"]]" << false << ""
                                   << "";
    QTest::newRow("number null") << "[\"12\", null]" << false << ""
                                 << "";
    // One character over the limit is the shortest number that has to be refused.
    QTest::newRow("number longer than any phone number")
        << "[\"12\", \"" + QString(CallerIdCall::kMaxNumberChars + 1, QLatin1Char('9')) + "\"]" << false << ""
        << "";
}

void TestCallerId::announcedCall()
{
    QFETCH(QString, json);
    QFETCH(bool, popup);

    // Held in a variable because the handling is still in progress while the popup is checked.
    QCoro::Task<> handling = announce(json);
    if (!popup) {
        // Nothing opens in these rows, so the handling ends without a click and can be waited for
        // straight away.
        QCoro::waitFor(std::move(handling));
        QVERIFY(popups().isEmpty());
        QVERIFY(m_sound->calls.isEmpty());
        return;
    }

    QCOMPARE(popups().size(), 1);
    CallerIdDialog *dialog = popups().first();
    QTEST(dialog->nameLabel()->text(), "name");
    QTEST(dialog->numberLabel()->text(), "number");
    // The exact list also fixes the order: whatever was sounding is stopped before the ringtone
    // starts.
    QCOMPARE(m_sound->calls, QStringList({QStringLiteral("stop"), QStringLiteral("play caller_ringtone.mp3")}));
    QVERIFY(m_service.currentNumber());

    QTest::mouseClick(dialog->laterButton(), Qt::LeftButton);
    // Returns only when the handling has run out, so the checks below see the state after all its
    // clean-up.
    QCoro::waitFor(std::move(handling));
    QVERIFY(popups().isEmpty());
    QVERIFY(!m_sound->playing);
    QVERIFY(!m_service.currentNumber());
}

void TestCallerId::sameNumberWhileOpenGivesOnePopup()
{
    QCoro::Task<> first = announce(QStringLiteral("[\"12\", \"+91 98765 43210\"]"));
    // Dashes instead of blanks, but the same digits 919876543210, so it counts as the number
    // already on show.
    QCoro::Task<> again = announce(QStringLiteral("[\"12\", \"+91-98765-43210\"]"));
    // The second call is waited for first; the first one cannot end while its popup is open.
    QCoro::waitFor(std::move(again));   // dropped at once
    QCOMPARE(popups().size(), 1);
    QCOMPARE(m_sound->calls.count(QStringLiteral("play caller_ringtone.mp3")), 1);

    QTest::mouseClick(popups().first()->laterButton(), Qt::LeftButton);
    QCoro::waitFor(std::move(first));

    // Once closed, the same number rings again.
    QCoro::Task<> later = announce(QStringLiteral("[\"12\", \"+91 98765 43210\"]"));
    QCOMPARE(popups().size(), 1);
    QCOMPARE(m_sound->calls.count(QStringLiteral("play caller_ringtone.mp3")), 2);
    // Closes the popup without any button. The handling has to end this way as well.
    popups().first()->reject();
    QCoro::waitFor(std::move(later));
}

void TestCallerId::clickBesideThePopupClosesItLikeLater()
{
    // The cart is shared between the tests, and the check for no pending customer below would fail
    // on one left in it.
    m_cart->clearCart();
    QCoro::Task<> handling = announce(QStringLiteral("[\"12\", \"+91 98765 43210\"]"));
    QCOMPARE(popups().size(), 1);
    // A click on the popup itself keeps it open.
    QTest::mouseClick(popups().first()->nameLabel(), Qt::LeftButton);
    QCOMPARE(popups().size(), 1);

    // This click goes to the screen behind the popup, unlike the one on the label above, and has
    // to count as a refusal of the call.
    QTest::mouseClick(m_screen, Qt::LeftButton);
    QCoro::waitFor(std::move(handling));
    QVERIFY(popups().isEmpty());
    QVERIFY(!m_cart->pendingCustomerDetails());
    QVERIFY(!m_sound->playing);
}

void TestCallerId::takeOrder_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<orders::OrderCustomerModel>("orderCustomer");
    QTest::addColumn<QString>("chosenCustomer");   // empty: none
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("dialCode");
    QTest::addColumn<QString>("address");

    // The cart is to get the customer as stored: the phone with its blank and the address with its
    // " * ".
    orders::OrderCustomerModel asha;
    asha.userName = QStringLiteral("Asha Rao");
    asha.userMobile = QStringLiteral("98765 43210");
    asha.userCountryCode = QStringLiteral("+91");
    asha.userEmail = QStringLiteral("asha@example.com");
    asha.userAddress = QStringLiteral("12 Park Road, Springfield * 4000");
    asha.whatsappNumber = QStringLiteral("9876500000");
    asha.whatsappCountryCode = QStringLiteral("+91");
    // The checkout gives the address back with a comma where the stored text has " * ", while the
    // order customer keeps the stored form.
    QTest::newRow("saved customer") << "[\"12\", \"+91 98765 43210\"]" << asha << "Asha Rao"
                                    << "98765 43210"
                                    << "+91"
                                    << "12 Park Road, Springfield, 4000";

    // Only the number is known. It goes over whole, with the country code inside, so the dial code
    // stays empty, and the popup's "unknown_caller" text must not turn up as a name.
    orders::OrderCustomerModel unknown;
    unknown.userMobile = QStringLiteral("+91 99999 00123");
    // The address fields keep what they held; only the chosen customer goes.
    QTest::newRow("unknown caller") << "[\"12\", \"+91 99999 00123\"]" << unknown << ""
                                    << "+91 99999 00123"
                                    << ""
                                    << "Old Street, Town, 1";
}

void TestCallerId::takeOrder()
{
    QFETCH(QString, json);

    // The checkout still holds the customer of an earlier order.
    shop::OfflineAddressCustomizationModel street{1, 1, QStringLiteral("Street"), 1, 1};
    shop::OfflineAddressCustomizationModel city{2, 2, QStringLiteral("City"), 2, 1};
    shop::OfflineAddressCustomizationModel postcode{3, 3, QStringLiteral("Postcode"), 3, 1};
    // Three fields for the three parts of the old address; they are set before the address is.
    m_checkout->setEnabledFields({street, city, postcode});
    m_checkout->setAddressFromString(QStringLiteral("Old Street, Town, 1"));
    m_checkout->setSelectedOfflineCustomer(customer("Earlier Customer", "5550001111", "+1"));
    // Notes of an earlier order must not stick to the new one, so std::nullopt is expected further
    // down.
    m_cart->setPendingCustomerDetails(orders::OrderCustomerModel{}, QStringLiteral("earlier notes"));

    QCoro::Task<> handling = announce(json);
    QCOMPARE(popups().size(), 1);
    QTest::mouseClick(popups().first()->takeOrderButton(), Qt::LeftButton);
    QCoro::waitFor(std::move(handling));
    QVERIFY(popups().isEmpty());
    QVERIFY(!m_sound->playing);

    // QVERIFY leaves the function on failure, which protects the dereference in the next line. The
    // mobile number below is guarded the same way.
    QVERIFY(m_cart->pendingCustomerDetails());
    QTEST(*m_cart->pendingCustomerDetails(), "orderCustomer");
    QCOMPARE(m_cart->pendingOrderNotes(), std::nullopt);

    QFETCH(QString, chosenCustomer);
    if (chosenCustomer.isEmpty())
        QVERIFY(!m_checkout->selectedOfflineCustomer());
    else
        QCOMPARE(m_checkout->selectedOfflineCustomer().value_or(OfflineCustomerDataModel{}).name, chosenCustomer);
    QVERIFY(m_checkout->mobileNumber());
    QTEST(m_checkout->mobileNumber()->number(), "mobile");
    QTEST(m_checkout->mobileNumber()->dialCode(), "dialCode");
    QTEST(m_checkout->getAddressString(), "address");
}

// Starts a full QApplication, which the widgets here need.
QTEST_MAIN(TestCallerId)
#include "tst_caller_id.moc"
